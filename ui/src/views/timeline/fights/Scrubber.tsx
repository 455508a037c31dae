import { memo, useEffect, useLayoutEffect, useRef } from "react";
import { ChevronRight, Gauge, Pause, Play, RotateCcw, Sword } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { mergeClasses } from "../../../components/mergeClasses";
import { iconTables } from "../assets";
import { clockText, momentIcon } from "./analysis";
import { ChampionIcon } from "./ChampionIcon";
import { REPLAY_SPEEDS, type ReplayWindow, type ScrubberDot } from "./replay";
import type { ReplayFrames } from "./useReplay";

export interface ScrubberProps {
  window: ReplayWindow;
  clock: number;
  playing: boolean;
  speed: number;
  dots: readonly ScrubberDot[];
  /** The running clock, frame by frame, while playing. */
  frames: ReplayFrames;
  championName: (id: number) => string | undefined;
  version: string;
  onToggle: () => void;
  onReset: () => void;
  onSeek: (time: number) => void;
  onSpeed: (speed: number) => void;
}

function DotCard({
  dot,
  championName,
  version,
}: {
  dot: ScrubberDot;
  championName: (id: number) => string | undefined;
  version: string;
}) {
  const { t } = useTranslation();
  const moment = dot.moment;
  const icon = moment ? momentIcon(moment, false, iconTables) : undefined;
  return (
    <div className="pointer-events-none absolute bottom-full left-1/2 z-50 mb-2 hidden -translate-x-1/2 items-center gap-1 whitespace-nowrap border border-line bg-background p-1.5 shadow-lg group-hover/dot:flex">
      {dot.kill ? (
        <>
          {dot.kill.killerId > 0 ? (
            <ChampionIcon
              name={championName(dot.kill.killerId)}
              version={version}
              alt={t("modals.matchTimeline.killerAlt")}
              className="size-6"
            />
          ) : (
            <span
              className="flex size-6 items-center justify-center border border-line"
              aria-label={t("modals.matchTimeline.killerAlt")}
            >
              <Sword className="size-3" />
            </span>
          )}
          <Sword className="size-3 text-error-400" aria-hidden />
          <ChampionIcon
            name={championName(dot.kill.victimId)}
            version={version}
            alt={t("modals.matchTimeline.victimAlt")}
            className="size-6 grayscale"
          />
        </>
      ) : (
        <>
          {moment?.killerId ? (
            <ChampionIcon
              name={championName(moment.killerId)}
              version={version}
              alt={t("modals.matchTimeline.responsibleAlt")}
              className="size-6"
            />
          ) : (
            <span
              className="size-6 border border-dashed border-line"
              aria-label={t("modals.matchTimeline.responsibleAlt")}
            />
          )}
          <ChevronRight className="size-3" aria-hidden />
          {icon ? (
            <img src={icon} alt="" className="size-6" />
          ) : (
            <span className="size-6 border border-line" />
          )}
        </>
      )}
      <span className="ml-1 font-mono text-3xs text-muted-foreground">{clockText(dot.time)}</span>
    </div>
  );
}

// The dots change with the window only, not with the clock.
const Dots = memo(function Dots({
  dots,
  championName,
  version,
}: Pick<ScrubberProps, "dots" | "championName" | "version">) {
  return (
    <div className="pointer-events-none absolute inset-x-0 top-1/2 z-20 h-0">
      {dots.map((dot) => (
        <span
          key={dot.key}
          data-slot="scrubber-dot"
          data-team={dot.team}
          className={mergeClasses(
            "group/dot pointer-events-auto absolute -ml-1 -mt-1 size-2 rounded-full",
            dot.team === "blue"
              ? "bg-info-500"
              : dot.team === "red"
                ? "bg-error-500"
                : "bg-ash-400",
          )}
          style={{ left: `${dot.percent}%` }}
        >
          <DotCard dot={dot} championName={championName} version={version} />
        </span>
      ))}
    </div>
  );
});

// The buttons change with play and speed only, not with the clock.
const Controls = memo(function Controls({
  playing,
  speed,
  onToggle,
  onReset,
  onSpeed,
}: Pick<ScrubberProps, "playing" | "speed" | "onToggle" | "onReset" | "onSpeed">) {
  const { t } = useTranslation();
  return (
    <div className="flex items-center gap-2">
      <Button
        size="icon-sm"
        onClick={onToggle}
        data-slot="replay-play"
        data-playing={playing || undefined}
        aria-label={playing ? "pause" : "play"}
      >
        {playing ? <Pause /> : <Play />}
      </Button>
      <Button
        size="icon-sm"
        variant="ghost"
        onClick={onReset}
        data-slot="replay-reset"
        aria-label={t("modals.matchTimeline.restart")}
      >
        <RotateCcw />
      </Button>
      <div className="ml-auto flex items-center gap-1" role="group" data-slot="replay-speeds">
        {REPLAY_SPEEDS.map((value) => (
          <Button
            key={value}
            size="xs"
            variant={speed === value ? "default" : "ghost"}
            aria-pressed={speed === value}
            data-slot="replay-speed"
            data-speed={value}
            onClick={() => onSpeed(value)}
          >
            {value}x
          </Button>
        ))}
        <Button
          size="icon-xs"
          variant="ghost"
          onClick={() => onSpeed(4)}
          data-slot="replay-fast"
          aria-label="4x"
        >
          <Gauge />
        </Button>
      </div>
    </div>
  );
});

export const Scrubber = memo(function Scrubber({
  window,
  clock,
  playing,
  speed,
  dots,
  frames,
  championName,
  version,
  onToggle,
  onReset,
  onSeek,
  onSpeed,
}: ScrubberProps) {
  const { t } = useTranslation();
  // While playing, the slider and the elapsed time are written as the clock runs, each only
  // when what it shows changes (the slider's 100-ms step, the elapsed second); every render
  // writes the rendered clock again.
  const slider = useRef<HTMLInputElement | null>(null);
  const elapsed = useRef<HTMLSpanElement | null>(null);
  const show = useRef<(time: number) => void>(() => {});
  show.current = (time: number) => {
    const value = String(window.start + Math.round((time - window.start) / 100) * 100);
    if (slider.current && slider.current.value !== value) slider.current.value = value;
    const text = clockText(time - window.start);
    if (elapsed.current && elapsed.current.textContent !== text) elapsed.current.textContent = text;
  };
  useLayoutEffect(() => show.current(clock));
  useEffect(() => frames.subscribe((time) => show.current(time)), [frames]);
  return (
    <div data-slot="scrubber" className="flex flex-col gap-2 border border-line bg-panel p-3">
      <div className="flex items-center gap-3">
        <span ref={elapsed} data-slot="elapsed" className="w-12 font-mono text-xs">
          {clockText(clock - window.start)}
        </span>
        <div className="relative flex-1">
          <input
            ref={slider}
            type="range"
            data-slot="replay-slider"
            aria-label={t("modals.matchTimeline.realTimePositioning")}
            min={window.start}
            max={window.end}
            step={100}
            value={clock}
            onChange={(event) => onSeek(Number(event.currentTarget.value))}
            className="relative z-10 w-full accent-primary"
          />
          <Dots dots={dots} championName={championName} version={version} />
        </div>
        <span data-slot="window-length" className="w-12 text-right font-mono text-xs">
          {clockText(window.end - window.start)}
        </span>
      </div>
      <Controls
        playing={playing}
        speed={speed}
        onToggle={onToggle}
        onReset={onReset}
        onSpeed={onSpeed}
      />
    </div>
  );
});
