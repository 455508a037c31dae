import { memo, useEffect, useReducer, useState } from "react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../mergeClasses";
import { finite } from "../../core/records/read";
import {
  clockAt,
  formatClock,
  GAME_PHASE_CLASS,
  gamePhase,
  msToNextSecond,
  type GamePhase,
} from "./rules";

// The game clock runs on by itself between answers and is set again to the answer's time only
// when that time enters a new three-second step, so a steady poll does not make it jump back.
// Its value is counted from the moment it was set, so the timer only redraws it at each whole
// second. It runs on while the page is hidden (the main window behind the game): the page keeps
// its timers there, and a covered window draws nothing anyway.
function useGameClock(gameTime: number): number {
  const answer = finite(gameTime);
  const step = Math.floor(answer / 3);
  const [base, setBase] = useState(() => ({ step, clock: answer, setAt: Date.now() }));
  let current = base;
  if (base.step !== step) {
    current = { step, clock: answer, setAt: Date.now() };
    setBase(current);
  }
  const [, redraw] = useReducer((count: number) => count + 1, 0);
  const { setAt } = current;
  useEffect(() => {
    let timer: number;
    const schedule = () => {
      timer = window.setTimeout(
        () => {
          redraw();
          schedule();
        },
        msToNextSecond(setAt, Date.now()),
      );
    };
    schedule();
    return () => window.clearTimeout(timer);
  }, [setAt]);
  return clockAt(current.clock, setAt, Date.now());
}

// The label changes three times a game: it is not drawn again with every second.
const PhaseLabel = memo(function PhaseLabel({ phase }: { phase: GamePhase }) {
  const { t } = useTranslation();
  return (
    <span
      data-testid="game-phase"
      className={mergeClasses("font-bold uppercase", GAME_PHASE_CLASS[phase])}
    >
      {t(`liveGame.phases.${phase}`)}
    </span>
  );
});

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
  const clock = useGameClock(gameTime);
  const label = <PhaseLabel phase={gamePhase(clock)} />;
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
