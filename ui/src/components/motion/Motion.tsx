import { useRef, type ReactNode } from "react";
import { applyOpacity, useSteppedLoop } from "./steppedLoop";
import { mergeClasses } from "../mergeClasses";

// Endless motion of the live screens and the overlay (placeholders, waiting icons, spinners),
// stepped by the pages' decorative timer instead of redrawing every frame; it rests while the
// window is hidden or unfocused, as the overlay over a game always is.

const PULSE = {
  frames: { opacity: [1, 0.45, 1] },
  periodMs: 2000,
  stepMs: 100,
  curve: "sine" as const,
  apply: applyOpacity,
};

const SPIN = {
  frames: { turn: [0, 360] },
  periodMs: 1200,
  stepMs: 100,
  apply: (element: HTMLElement, sample: Record<"turn", number>) => {
    element.style.transform = `rotate(${sample.turn.toFixed(0)}deg)`;
  },
};

export function Pulsing({ className, children }: { className?: string; children?: ReactNode }) {
  const ref = useRef<HTMLSpanElement | null>(null);
  useSteppedLoop(ref, PULSE);
  return (
    <span ref={ref} data-pulse="" className={mergeClasses("inline-flex", className)}>
      {children}
    </span>
  );
}

export function Spinning({ className, children }: { className?: string; children?: ReactNode }) {
  const ref = useRef<HTMLSpanElement | null>(null);
  useSteppedLoop(ref, SPIN);
  return (
    <span ref={ref} data-spin="" className={mergeClasses("inline-flex", className)}>
      {children}
    </span>
  );
}
