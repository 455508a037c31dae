import {
  useCallback,
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type RefObject,
} from "react";
import { applyDrift, engineComposites, useSteppedLoop } from "../components/motion/steppedLoop";
import {
  paintBackground,
  readCanvasColour,
  type BackgroundLayers,
  type Rgba,
} from "./backgroundPicture";

const NOISE_URL =
  "data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='200' height='200'%3E%3Cfilter id='n'%3E%3CfeTurbulence type='fractalNoise' baseFrequency='0.65' numOctaves='3' stitchTiles='stitch'/%3E%3C/filter%3E%3Crect width='100%25' height='100%25' filter='url(%23n)'/%3E%3C/svg%3E";
const NOISE = `url("${NOISE_URL}")`;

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
  const place =
    corner === "top-left" ? { top: offset, left: offset } : { bottom: offset, right: offset };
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

/** A colour of the style sheet as the canvas reads it, or null when the canvas cannot. */
function resolveColour(
  probe: HTMLElement,
  context: CanvasRenderingContext2D,
  colour: string,
): Rgba | null {
  for (const text of [colour, `color-mix(in srgb, ${colour} 100%, transparent)`]) {
    probe.style.color = text;
    const computed = getComputedStyle(probe).color;
    context.fillStyle = "#010203";
    context.fillStyle = computed;
    const read = readCanvasColour(String(context.fillStyle));
    if (read && (context.fillStyle !== "#010203" || computed.replace(/\s/g, "") === "rgb(1,2,3)"))
      return read;
  }
  return null;
}

function glowBoxPx(
  corner: "top-left" | "bottom-right",
  share: number,
  width: number,
  height: number,
) {
  const w = width * share + 2 * GLOW_MARGIN_PX;
  const h = height * share + 2 * GLOW_MARGIN_PX;
  return corner === "top-left"
    ? { x: -GLOW_MARGIN_PX, y: -GLOW_MARGIN_PX, width: w, height: h }
    : { x: width + GLOW_MARGIN_PX - w, y: height + GLOW_MARGIN_PX - h, width: w, height: h };
}

const CORNER_AT: Record<string, readonly [number, number]> = {
  "0% 0%": [0, 0],
  "100% 100%": [1, 1],
  "100% 0%": [1, 0],
  "0% 100%": [0, 1],
};

// The background painted once into a canvas of the window's size (again when the window is
// resized, and once more when the noise tile has loaded). Returns false when the style sheet's
// colours cannot be read into the canvas: the layers are drawn as they are then.
function useStillPicture(
  holder: RefObject<HTMLDivElement | null>,
  canvasRef: RefObject<HTMLCanvasElement | null>,
) {
  const [painted, setPainted] = useState(true);
  useLayoutEffect(() => {
    const box = holder.current;
    const canvas = canvasRef.current;
    const context = canvas?.getContext("2d");
    if (!box || !canvas || !context) {
      setPainted(false);
      return;
    }
    const probe = document.createElement("span");
    box.append(probe);
    const colour = (text: string) => resolveColour(probe, context, text);
    const base = colour(getComputedStyle(box).backgroundColor);
    const corners = CORNERS.map(({ at, colour: text, opacity }) => ({
      colour: colour(text),
      at: CORNER_AT[at],
      opacity: opacity ?? 1,
    }));
    const primary = colour("var(--brand-primary)");
    const accent = colour("var(--brand-accent)");
    probe.remove();
    if (!base || !primary || !accent || corners.some((c) => !c.colour)) {
      setPainted(false);
      return;
    }
    let noise: HTMLImageElement | null = null;
    const paint = () => {
      const width = Math.max(1, box.clientWidth);
      const height = Math.max(1, box.clientHeight);
      const scale = window.devicePixelRatio || 1;
      canvas.width = Math.round(width * scale);
      canvas.height = Math.round(height * scale);
      const layers: BackgroundLayers = {
        canvas: base,
        corners: corners.map((c) => ({ ...c, colour: c.colour as Rgba })),
        glows: [
          {
            colour: primary,
            strength: 0.1,
            profile: PROFILE_40,
            box: glowBoxPx("top-left", 0.4, width, height),
          },
          {
            colour: accent,
            strength: 0.05,
            profile: PROFILE_50,
            box: glowBoxPx("bottom-right", 0.5, width, height),
          },
        ],
        noise,
      };
      paintBackground(context, width, height, scale, layers);
    };
    paint();
    const tile = new Image();
    tile.onload = () => {
      noise = tile;
      paint();
    };
    tile.src = NOISE_URL;
    let frame = 0;
    const resized = () => {
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(paint);
    };
    window.addEventListener("resize", resized);
    return () => {
      tile.onload = null;
      cancelAnimationFrame(frame);
      window.removeEventListener("resize", resized);
    };
  }, [holder, canvasRef]);
  return painted;
}

function StillBackground({ onFailed }: { onFailed: () => void }) {
  const holder = useRef<HTMLDivElement | null>(null);
  const canvas = useRef<HTMLCanvasElement | null>(null);
  const painted = useStillPicture(holder, canvas);
  useLayoutEffect(() => {
    if (!painted) onFailed();
  }, [painted, onFailed]);
  return (
    <div
      ref={holder}
      aria-hidden
      data-testid="page-background"
      data-picture="still"
      className="pointer-events-none fixed inset-0 -z-10 overflow-hidden bg-canvas"
    >
      <canvas ref={canvas} className="absolute inset-0 size-full" />
    </div>
  );
}

// The canvas behind the whole main window; it never takes pointer input. Where the engine
// composites moving layers, its glows drift; where it draws in software, they rest and the
// whole background is one still picture.
export function PageBackground() {
  const [still, setStill] = useState(
    () =>
      !engineComposites(
        typeof window.matchMedia === "function" ? window.matchMedia.bind(window) : undefined,
      ),
  );
  const layered = useCallback(() => setStill(false), []);
  if (still) return <StillBackground onFailed={layered} />;
  return (
    <div
      aria-hidden
      data-testid="page-background"
      className="pointer-events-none fixed inset-0 -z-10 overflow-hidden bg-canvas"
    >
      {CORNERS.map(({ at, colour, opacity }) => (
        <div
          key={at}
          className="absolute inset-0"
          style={{
            backgroundImage: `radial-gradient(circle at ${at}, ${colour}, transparent 50%)`,
            opacity,
          }}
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
      <div
        className="absolute inset-0 opacity-[0.03] mix-blend-overlay"
        style={{ backgroundImage: NOISE }}
      />
      <div
        className="absolute inset-0 opacity-20"
        style={{ backgroundImage: SCAN_LINES, backgroundSize: "100% 4px, 4px 100%" }}
      />
    </div>
  );
}
