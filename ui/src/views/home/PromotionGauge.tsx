import { useEffect, useId, useState } from "react";
import { motion } from "framer-motion";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../components/mergeClasses";
import { SPIN_MS, gaugeValue, spinNumber } from "./gauge";

type Phase = "idle" | "spinning" | "filling";

const prefersReducedMotion = () =>
  typeof window.matchMedia === "function" &&
  window.matchMedia("(prefers-reduced-motion: reduce)").matches;

const SIZE = 200;
const MARGIN = 24;
const RADIUS = SIZE / 2 - MARGIN;
const INNER = RADIUS * 0.88;
const OUTER = RADIUS * 0.98;
const MID = (INNER + OUTER) / 2;
const WIDTH = OUTER - INNER;
const CIRCUMFERENCE = 2 * Math.PI * MID;

export function PromotionGauge({
  value,
  className,
  random = Math.random,
}: {
  value: number | null | undefined;
  className?: string;
  random?: () => number;
}) {
  const { t } = useTranslation();
  const target = gaugeValue(value);
  const [state, setState] = useState<{ phase: Phase; ring: number; shown: number }>({
    phase: "idle",
    ring: 0,
    shown: 0,
  });
  const filterId = `gauge-glow-${useId().replace(/[^a-zA-Z0-9_-]/g, "")}`;

  useEffect(() => {
    if (target === null) {
      setState({ phase: "idle", ring: 0, shown: 0 });
      return;
    }
    const rounded = Math.round(target);
    if (prefersReducedMotion()) {
      setState({ phase: "filling", ring: target, shown: rounded });
      return;
    }
    let frame = 0;
    let shown = 0;
    const start = performance.now();
    setState({ phase: "spinning", ring: 0, shown: 0 });
    const step = (now: number) => {
      const elapsed = now - start;
      shown = spinNumber(elapsed, shown, rounded, random);
      if (elapsed >= SPIN_MS) {
        setState({ phase: "filling", ring: 0, shown: rounded });
        // The ring starts filling two frames later, so its transition sees the 0 first.
        frame = requestAnimationFrame(() => {
          frame = requestAnimationFrame(() =>
            setState({ phase: "filling", ring: target, shown: rounded }),
          );
        });
        return;
      }
      setState({ phase: "spinning", ring: 0, shown });
      frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [target, random]);

  const idle = target === null;
  const glow = state.phase === "filling" && state.ring > 0;
  const label = idle
    ? t("dashboard.promotionGauge.labelNoData")
    : t("dashboard.promotionGauge.labelWithData", { value: Math.round(target) });

  return (
    <div
      role="img"
      aria-label={label}
      data-testid="promotion-gauge"
      data-phase={state.phase}
      className={mergeClasses("relative mx-auto aspect-square w-full max-w-[220px]", className)}
    >
      <svg viewBox={`0 0 ${SIZE} ${SIZE}`} className="size-full" aria-hidden>
        <defs>
          <filter id={filterId} x="-90%" y="-90%" width="280%" height="280%">
            <feGaussianBlur in="SourceGraphic" stdDeviation="2.8" result="tight" />
            <feColorMatrix
              in="tight"
              type="matrix"
              values="1.35 0 0 0 0  0 1.2 0 0 0  0 0 0.85 0 0  0 0 0 2.4 0"
              result="tightTint"
            />
            <feGaussianBlur in="SourceGraphic" stdDeviation="7.5" result="wide" />
            <feColorMatrix
              in="wide"
              type="matrix"
              values="1.2 0 0 0 0  0 1.05 0 0 0  0 0 0.55 0 0  0 0 0 1.7 0"
              result="wideTint"
            />
            <feMerge>
              <feMergeNode in="wideTint" />
              <feMergeNode in="tightTint" />
              <feMergeNode in="SourceGraphic" />
            </feMerge>
          </filter>
        </defs>
        <circle
          cx={SIZE / 2}
          cy={SIZE / 2}
          r={MID}
          fill="none"
          stroke="oklch(0.28 0.02 268 / 0.95)"
          strokeWidth={WIDTH}
        />
        <circle
          cx={SIZE / 2}
          cy={SIZE / 2}
          r={MID}
          fill="none"
          strokeWidth={WIDTH}
          strokeDasharray={CIRCUMFERENCE}
          strokeDashoffset={CIRCUMFERENCE * (1 - state.ring / 100)}
          transform={`rotate(-90 ${SIZE / 2} ${SIZE / 2})`}
          filter={glow ? `url(#${filterId})` : undefined}
          // A custom property reaches SVG paint only through CSS, not through the attribute.
          style={{
            stroke: "var(--brand-accent)",
            transition:
              state.phase === "filling"
                ? "stroke-dashoffset 900ms cubic-bezier(0.16, 1, 0.3, 1)"
                : "none",
          }}
        />
      </svg>
      <div className="absolute inset-0 flex items-center justify-center">
        {idle ? (
          <span
            data-testid="gauge-number"
            className="font-display text-4xl font-black text-muted-foreground"
          >
            —
          </span>
        ) : (
          <motion.span
            key={state.shown}
            data-testid="gauge-number"
            initial={{ scale: 1.12, opacity: 0.7 }}
            animate={{ scale: 1, opacity: 1 }}
            transition={{ duration: 0.18 }}
            className="font-display text-4xl font-black tabular-nums"
          >
            {state.shown}%
          </motion.span>
        )}
      </div>
    </div>
  );
}
