import { useRef, type CSSProperties } from "react";
import { applyDrift, useSteppedLoop } from "../components/motion/steppedLoop";

const NOISE =
  "url(\"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='200' height='200'%3E%3Cfilter id='n'%3E%3CfeTurbulence type='fractalNoise' baseFrequency='0.65' numOctaves='3' stitchTiles='stitch'/%3E%3C/filter%3E%3Crect width='100%25' height='100%25' filter='url(%23n)'/%3E%3C/svg%3E\")";

const SCAN_LINES = [
  "linear-gradient(to bottom, transparent 50%, rgb(0 0 0 / 0.1) 50%)",
  "linear-gradient(to right, rgb(255 0 0 / 0.02), rgb(0 255 0 / 0.01), rgb(0 0 255 / 0.02))",
].join(", ");

// Each tinted corner is its own layer with its own opacity, so no colour mixing is needed.
const CORNERS: { at: string; colour: string; opacity?: number }[] = [
  { at: "0% 0%", colour: "var(--brand-primary-deep)" },
  { at: "100% 100%", colour: "var(--brand-accent-surface)" },
  { at: "100% 0%", colour: "var(--brand-accent)", opacity: 0.05 },
  { at: "0% 100%", colour: "var(--brand-primary)", opacity: 0.05 },
];

// Under a 120 px blur the glows' edges shade so gently that their drift changes no pixel by
// more than about one colour level a second: a step a second looks continuous.
const DRIFT_STEP_MS = 1000;

// Each glow is an ellipse of its colour blurred by 120 px. A blur filter is recomputed over the
// whole glow whenever anything above it is redrawn, which without a GPU makes every keystroke
// on the page cost a large share of a core; the glow is therefore painted as the blurred
// ellipse's own profile, a radial gradient over the ellipse's box widened by 300 px on every
// side (2.5 blur radii, where the blurred edge has faded out). The stops are the blurred
// ellipse's strength at each tenth of the way from the centre to the widened box's edge, taken
// in a 1920 x 1080 window; the gradient stays within 12 % of the glow's strength of the blurred
// ellipse everywhere (under two colour levels) and scales with the window.
const GLOW_MARGIN_PX = 300;
const PROFILE_40 = [0.907, 0.887, 0.824, 0.713, 0.562, 0.391, 0.233, 0.116, 0.048, 0.016, 0];
const PROFILE_50 = [0.969, 0.957, 0.917, 0.834, 0.699, 0.516, 0.323, 0.162, 0.064, 0.02, 0];

function blurredEllipse(colour: string, strength: number, profile: number[]) {
  const stops = profile.map(
    (share, i) =>
      `color-mix(in oklab, ${colour} ${(strength * share * 100).toFixed(2)}%, transparent) ${i * 10}%`,
  );
  return `radial-gradient(ellipse farthest-side at center, ${stops.join(", ")})`;
}

/** A box of `sizePercent` of the window in the given corner, widened by the glow's margin. */
function glowBox(corner: "top-left" | "bottom-right", sizePercent: number): CSSProperties {
  const offset = `-${GLOW_MARGIN_PX}px`;
  const size = `calc(${sizePercent}% + ${2 * GLOW_MARGIN_PX}px)`;
  const place = corner === "top-left" ? { top: offset, left: offset } : { bottom: offset, right: offset };
  return { ...place, width: size, height: size };
}

interface DriftingGlowProps {
  style: CSSProperties;
  frames: { x: number[]; y: number[]; scale: number[] };
  periodMs: number;
}

function DriftingGlow({ style, frames, periodMs }: DriftingGlowProps) {
  const ref = useRef<HTMLDivElement>(null);
  useSteppedLoop(ref, { frames, periodMs, stepMs: DRIFT_STEP_MS, apply: applyDrift });
  return <div ref={ref} className="absolute" style={style} />;
}

// The animated canvas behind the whole main window; it never takes pointer input.
export function PageBackground() {
  return (
    <div aria-hidden data-testid="page-background" className="pointer-events-none fixed inset-0 -z-10 overflow-hidden bg-canvas">
      {CORNERS.map(({ at, colour, opacity }) => (
        <div
          key={at}
          className="absolute inset-0"
          style={{ backgroundImage: `radial-gradient(circle at ${at}, ${colour}, transparent 50%)`, opacity }}
        />
      ))}
      <DriftingGlow
        style={{
          ...glowBox("top-left", 40),
          backgroundImage: blurredEllipse("var(--brand-primary)", 0.1, PROFILE_40),
        }}
        frames={{ x: [0, 100, 0], y: [0, 50, 0], scale: [1, 1.2, 1] }}
        periodMs={20_000}
      />
      <DriftingGlow
        style={{
          ...glowBox("bottom-right", 50),
          backgroundImage: blurredEllipse("var(--brand-accent)", 0.05, PROFILE_50),
        }}
        frames={{ x: [0, -100, 0], y: [0, -50, 0], scale: [1, 1.5, 1] }}
        periodMs={25_000}
      />
      <div className="absolute inset-0 opacity-[0.03] mix-blend-overlay" style={{ backgroundImage: NOISE }} />
      <div
        className="absolute inset-0 opacity-20"
        style={{ backgroundImage: SCAN_LINES, backgroundSize: "100% 4px, 4px 100%" }}
      />
    </div>
  );
}
