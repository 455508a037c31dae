import { motion } from "framer-motion";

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
      <motion.div
        className="absolute top-0 left-0 h-[40%] w-[40%] rounded-full bg-brand-primary/10 blur-[120px]"
        animate={{ x: [0, 100, 0], y: [0, 50, 0], scale: [1, 1.2, 1] }}
        transition={{ duration: 20, repeat: Infinity, ease: "linear" }}
      />
      <motion.div
        className="absolute right-0 bottom-0 h-[50%] w-[50%] rounded-full bg-brand-accent/5 blur-[120px]"
        animate={{ x: [0, -100, 0], y: [0, -50, 0], scale: [1, 1.5, 1] }}
        transition={{ duration: 25, repeat: Infinity, ease: "linear" }}
      />
      <div className="absolute inset-0 opacity-[0.03] mix-blend-overlay" style={{ backgroundImage: NOISE }} />
      <div
        className="absolute inset-0 opacity-20"
        style={{ backgroundImage: SCAN_LINES, backgroundSize: "100% 4px, 4px 100%" }}
      />
    </div>
  );
}
