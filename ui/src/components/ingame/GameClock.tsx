import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../mergeClasses";
import { finite, formatClock, GAME_PHASE_CLASS, gamePhase } from "./rules";

// The game clock runs on by itself between answers and is set again to the answer's time only
// when that time enters a new three-second step, so a steady poll does not make it jump back.
export function useGameClock(gameTime: number): number {
  const answer = finite(gameTime);
  const step = Math.floor(answer / 3);
  const [state, setState] = useState({ step, clock: answer });
  if (state.step !== step) setState({ step, clock: answer });
  useEffect(() => {
    const timer = window.setInterval(
      () => setState((current) => ({ ...current, clock: current.clock + 1 })),
      1000,
    );
    return () => window.clearInterval(timer);
  }, []);
  return state.step === step ? state.clock : answer;
}

// Only this component redraws every second; the cards around it redraw on answers.
export function GameClock({
  gameTime,
  className,
  layout = "stacked",
}: {
  gameTime: number;
  className?: string;
  layout?: "stacked" | "pill";
}) {
  const { t } = useTranslation();
  const clock = useGameClock(gameTime);
  const phase = gamePhase(clock);
  const label = (
    <span data-testid="game-phase" className={mergeClasses("font-bold uppercase", GAME_PHASE_CLASS[phase])}>
      {t(`liveGame.phases.${phase}`)}
    </span>
  );
  const time = (
    <span data-testid="game-clock" className="font-mono font-bold tabular-nums text-foreground">
      {formatClock(clock)}
    </span>
  );
  if (layout === "pill") {
    return (
      <div className={mergeClasses("flex items-center gap-2 text-xs", className)}>
        {label}
        <span className="h-4 w-px bg-line" />
        {time}
      </div>
    );
  }
  return (
    <div className={mergeClasses("flex flex-col items-end gap-0.5", className)}>
      <span className="text-3xl">{time}</span>
      <span className="text-xs">{label}</span>
    </div>
  );
}
