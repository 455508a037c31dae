import { useRef, type ReactNode } from "react";
import { mergeClasses } from "../../components/mergeClasses";
import { applyOpacity, useSteppedLoop } from "../../layout/steppedLoop";

const PULSE = { frames: { opacity: [1, 0.5, 1] }, periodMs: 2000, stepMs: 100, curve: "sine" as const, apply: applyOpacity };

// An endless pulse (placeholders, streak badges), stepped by the pages' decorative timer.
export function Pulse({ className, children, as = "div" }: { className?: string; children?: ReactNode; as?: "div" | "span" }) {
  const ref = useRef<HTMLElement | null>(null);
  useSteppedLoop(ref, PULSE);
  const Tag = as;
  return (
    <Tag ref={ref as never} data-pulse="" className={mergeClasses(children === undefined && "bg-muted", className)}>
      {children}
    </Tag>
  );
}

const SPIN = {
  frames: { turn: [0, 360] },
  periodMs: 1200,
  stepMs: 100,
  apply: (element: HTMLElement, sample: Record<"turn", number>) => {
    element.style.transform = `rotate(${sample.turn.toFixed(0)}deg)`;
  },
};

// An endless turn (loading spinners), stepped by the same timer.
export function Spin({ className, children }: { className?: string; children?: ReactNode }) {
  const ref = useRef<HTMLSpanElement | null>(null);
  useSteppedLoop(ref, SPIN);
  return (
    <span ref={ref} data-spin="" className={mergeClasses("inline-flex", className)}>
      {children}
    </span>
  );
}
