import { useRef, type ReactNode } from "react";
import { mergeClasses } from "../mergeClasses";
import { applyOpacity, useSteppedLoop } from "./steppedLoop";

const PULSE = {
  frames: { opacity: [1, 0.5, 1] },
  periodMs: 2000,
  stepMs: 100,
  curve: "sine" as const,
  apply: applyOpacity,
};

// An endless pulse (placeholders, streak badges), stepped by the pages' decorative timer.
export function Pulse({
  className,
  children,
  as = "div",
}: {
  className?: string;
  children?: ReactNode;
  as?: "div" | "span";
}) {
  const ref = useRef<HTMLElement | null>(null);
  useSteppedLoop(ref, PULSE);
  const Tag = as;
  return (
    <Tag
      ref={ref as never}
      data-pulse=""
      className={mergeClasses(children === undefined && "bg-muted", className)}
    >
      {children}
    </Tag>
  );
}

// An endless turn (loading spinners): the live screens' stepped spinner.
export { Spinning as Spin } from "./Motion";
