// The page background as one still picture. Where the engine draws in software, everything that
// changes on the page (a card, a clock, a marker on the map) is redrawn together with all that
// lies under it: the background's gradients, glows, scan lines and noise (blended over the rest)
// were rasterised again under every change. Painted once into a canvas of the window's size,
// the background under a change is a plain copy of its pixels. The picture is the background's
// layers as they stand when its loops rest, as they always do where the engine draws in
// software.

/** A colour as red, green, blue (0–255) and alpha (0–1). */
export type Rgba = readonly [number, number, number, number];

const NUMBER = String.raw`[-+]?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?`;
const SRGB = new RegExp(
  String.raw`^color\(srgb\s+(${NUMBER})\s+(${NUMBER})\s+(${NUMBER})\s*(?:/\s*(${NUMBER})\s*)?\)$`,
  "i",
);
const channel = (share: number) => Math.round(Math.min(1, Math.max(0, share)) * 255);

/** Reads a colour as a 2-D canvas writes it back (`#rrggbb`, `rgba(r, g, b, a)` with an alpha
 *  below one, or `color(srgb r g b / a)`, whose channels outside 0–1 are brought inside);
 *  anything else is no colour. */
export function readCanvasColour(text: string): Rgba | null {
  const srgb = SRGB.exec(text.trim());
  if (srgb) {
    const [r, g, b] = [Number(srgb[1]), Number(srgb[2]), Number(srgb[3])];
    const a = srgb[4] === undefined ? 1 : Number(srgb[4]);
    return [r, g, b, a].every(Number.isFinite)
      ? [channel(r), channel(g), channel(b), Math.min(1, Math.max(0, a))]
      : null;
  }
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(text);
  if (hex) return [parseInt(hex[1], 16), parseInt(hex[2], 16), parseInt(hex[3], 16), 1];
  const rgba =
    /^rgba?\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*(?:,\s*(\d*\.?\d+(?:e-?\d+)?)\s*)?\)$/i.exec(
      text,
    );
  if (!rgba) return null;
  const [r, g, b] = [Number(rgba[1]), Number(rgba[2]), Number(rgba[3])];
  const a = rgba[4] === undefined ? 1 : Number(rgba[4]);
  return [r, g, b, a].every(Number.isFinite) && r <= 255 && g <= 255 && b <= 255 && a >= 0 && a <= 1
    ? [r, g, b, a]
    : null;
}

/** The colour at `alpha` times its own alpha, as canvas colour text. */
export function withAlpha([r, g, b, a]: Rgba, alpha: number): string {
  const share = Math.min(1, Math.max(0, Number.isFinite(alpha) ? alpha : 0));
  return `rgba(${r}, ${g}, ${b}, ${Number((a * share).toFixed(4))})`;
}

export interface GlowLayer {
  colour: Rgba;
  /** The glow's strength at its centre, 0–1. */
  strength: number;
  /** The strength's share at each tenth of the way from the centre to the box's edge. */
  profile: readonly number[];
  /** The ellipse's box in CSS pixels. */
  box: { x: number; y: number; width: number; height: number };
}

export interface CornerLayer {
  colour: Rgba;
  /** The corner, as shares of the width and height (0 or 1). */
  at: readonly [number, number];
  opacity: number;
}

export interface BackgroundLayers {
  canvas: Rgba;
  corners: readonly CornerLayer[];
  glows: readonly GlowLayer[];
  /** The noise tile, once loaded: drawn over the rest at 3 %, blended as an overlay. */
  noise: CanvasImageSource | null;
}

/** Paints the layers onto a context whose canvas is `width` × `height` CSS pixels at `scale`
 *  device pixels each. */
export function paintBackground(
  context: CanvasRenderingContext2D,
  width: number,
  height: number,
  scale: number,
  layers: BackgroundLayers,
) {
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.globalAlpha = 1;
  context.globalCompositeOperation = "source-over";
  context.fillStyle = withAlpha(layers.canvas, 1);
  context.fillRect(0, 0, width, height);

  // A circle round the corner out to the farthest corner, fading out half-way.
  const reach = Math.hypot(width, height);
  for (const corner of layers.corners) {
    const x = corner.at[0] * width;
    const y = corner.at[1] * height;
    const gradient = context.createRadialGradient(x, y, 0, x, y, reach);
    gradient.addColorStop(0, withAlpha(corner.colour, 1));
    gradient.addColorStop(0.5, withAlpha(corner.colour, 0));
    context.globalAlpha = corner.opacity;
    context.fillStyle = gradient;
    context.fillRect(0, 0, width, height);
  }
  context.globalAlpha = 1;

  // Each glow: an ellipse filling its box, its strength falling off along the profile.
  for (const glow of layers.glows) {
    const { x, y, width: w, height: h } = glow.box;
    if (!(w > 0 && h > 0)) continue;
    context.save();
    context.translate(x + w / 2, y + h / 2);
    context.scale(w / 2, h / 2);
    const gradient = context.createRadialGradient(0, 0, 0, 0, 0, 1);
    const last = glow.profile.length - 1;
    glow.profile.forEach((share, i) =>
      gradient.addColorStop(last > 0 ? i / last : 0, withAlpha(glow.colour, glow.strength * share)),
    );
    context.fillStyle = gradient;
    context.fillRect(-1, -1, 2, 2);
    context.restore();
  }

  if (layers.noise) {
    const pattern = context.createPattern(layers.noise, "repeat");
    if (pattern) {
      context.globalAlpha = 0.03;
      context.globalCompositeOperation = "overlay";
      context.fillStyle = pattern;
      context.fillRect(0, 0, width, height);
      context.globalCompositeOperation = "source-over";
      context.globalAlpha = 1;
    }
  }

  // The scan lines, at 20 %: the lower half of every 4-px row darkened by a tenth, over a
  // faint red–green–blue tint across every 4-px column.
  context.globalAlpha = 0.2;
  for (let x = 0; x < width; x += 4) {
    const tint = context.createLinearGradient(x, 0, x + 4, 0);
    tint.addColorStop(0, "rgba(255, 0, 0, 0.02)");
    tint.addColorStop(0.5, "rgba(0, 255, 0, 0.01)");
    tint.addColorStop(1, "rgba(0, 0, 255, 0.02)");
    context.fillStyle = tint;
    context.fillRect(x, 0, 4, height);
  }
  context.fillStyle = "rgba(0, 0, 0, 0.1)";
  for (let y = 2; y < height; y += 4) context.fillRect(0, y, width, 2);
  context.globalAlpha = 1;
}
