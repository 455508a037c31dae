import { mergeClasses } from "./mergeClasses";
import { RANKED_TIERS, type RankedTier } from "../core/tiers";

export { RANKED_TIERS, type RankedTier };
export type TierKey = RankedTier | "unranked";

// Longest names first: "grandmaster" must be tried before "master", which it contains.
const MATCH_ORDER: readonly RankedTier[] = [...RANKED_TIERS].sort((a, b) => b.length - a.length);

// Any rank text the backend or the game writes ("GOLD", "Platinum IV", "GRANDMASTER I") to
// its tier, or null for a blank text or one that names no tier.
export function normalizeTier(text: unknown): RankedTier | null {
  if (typeof text !== "string") return null;
  const lower = text.trim().toLowerCase();
  if (lower === "") return null;
  return MATCH_ORDER.find((tier) => lower.includes(tier)) ?? null;
}

export function tierKey(text: unknown): TierKey {
  return normalizeTier(text) ?? "unranked";
}

// The class names are written out in full so that the style framework finds them in the source.
const TIER_BORDER_CLASSES: Readonly<Record<RankedTier, string>> = {
  iron: "tier-border-iron",
  bronze: "tier-border-bronze",
  silver: "tier-border-silver",
  gold: "tier-border-gold",
  platinum: "tier-border-platinum",
  emerald: "tier-border-emerald",
  diamond: "tier-border-diamond",
  master: "tier-border-master",
  grandmaster: "tier-border-grandmaster",
  challenger: "tier-border-challenger",
};

export function tierBorderClass(text: unknown): string {
  const tier = normalizeTier(text);
  return tier ? TIER_BORDER_CLASSES[tier] : "";
}

export interface TierStyle {
  border: string;
  background: string;
  glow: string;
  ring: string;
  emblemGlow: string;
}

export const TIER_STYLES: Readonly<Record<TierKey, Readonly<TierStyle>>> = {
  iron: {
    border: "border-steel-500/35",
    background: "bg-steel-500/5",
    glow: "shadow-[0_0_10px_oklch(0.52_0.02_268/0.12)]",
    ring: "ring-1 ring-steel-500/30",
    emblemGlow:
      "[filter:drop-shadow(0_2px_6px_rgb(0_0_0/0.34))_drop-shadow(0_0_14px_oklch(0.52_0.02_268/0.12))]",
  },
  bronze: {
    border: "border-warning-800/40",
    background: "bg-warning-900/10",
    glow: "shadow-[0_0_12px_rgb(247_153_85/0.12)]",
    ring: "ring-1 ring-warning-800/35",
    emblemGlow:
      "[filter:drop-shadow(0_2px_6px_rgb(0_0_0/0.34))_drop-shadow(0_0_16px_rgb(247_153_85/0.12))]",
  },
  silver: {
    border: "border-ash-400/35",
    background: "bg-ash-400/5",
    glow: "shadow-[0_0_14px_oklch(0.75_0.02_268/0.14)]",
    ring: "ring-1 ring-ash-400/30",
    emblemGlow:
      "[filter:drop-shadow(0_2px_6px_rgb(0_0_0/0.3))_drop-shadow(0_0_14px_oklch(0.78_0.02_268/0.1))]",
  },
  gold: {
    border: "border-gold-500/40",
    background: "bg-gold-500/8",
    glow: "shadow-[0_0_16px_rgb(234_179_8/0.14)]",
    ring: "ring-1 ring-gold-500/35",
    emblemGlow:
      "[filter:drop-shadow(0_2px_6px_rgb(0_0_0/0.3))_drop-shadow(0_0_16px_rgb(234_179_8/0.11))]",
  },
  platinum: {
    border: "border-tide-400/35",
    background: "bg-tide-400/8",
    glow: "shadow-[0_0_18px_var(--brand-accent)] shadow-brand-accent/28",
    ring: "ring-1 ring-tide-400/35",
    emblemGlow:
      "[filter:drop-shadow(0_2px_6px_rgb(0_0_0/0.3))_drop-shadow(0_0_18px_color-mix(in_oklch,var(--brand-accent)_14%,transparent))]",
  },
  emerald: {
    border: "border-success-500/35",
    background: "bg-success-500/8",
    glow: "shadow-[0_0_18px_oklch(0.72_0.17_155/0.18)]",
    ring: "ring-1 ring-success-500/35",
    emblemGlow:
      "[filter:drop-shadow(0_2px_6px_rgb(0_0_0/0.31))_drop-shadow(0_0_20px_oklch(0.72_0.17_155/0.13))]",
  },
  diamond: {
    border: "border-frost-400/45",
    background: "bg-frost-400/10",
    glow: "shadow-[0_0_20px_oklch(0.62_0.15_252/0.22)]",
    ring: "ring-1 ring-frost-400/40",
    emblemGlow:
      "[filter:drop-shadow(0_2px_6px_rgb(0_0_0/0.31))_drop-shadow(0_0_18px_oklch(0.62_0.15_252/0.12))]",
  },
  master: {
    border: "border-orchid-500/40",
    background: "bg-orchid-500/10",
    glow: "shadow-[0_0_22px_oklch(0.65_0.22_298/0.22)]",
    ring: "ring-1 ring-orchid-500/35",
    emblemGlow:
      "[filter:drop-shadow(0_2px_6px_rgb(0_0_0/0.32))_drop-shadow(0_0_18px_oklch(0.65_0.22_298/0.12))]",
  },
  grandmaster: {
    border: "border-ember-500/45",
    background: "bg-ember-500/10",
    glow: "shadow-[0_0_24px_oklch(0.628_0.257_29.237/0.28)]",
    ring: "ring-1 ring-ember-500/40",
    emblemGlow:
      "[filter:drop-shadow(0_2px_6px_rgb(0_0_0/0.32))_drop-shadow(0_0_20px_oklch(0.628_0.257_29.237/0.12))]",
  },
  challenger: {
    border: "border-warning-300/50",
    background: "bg-warning-200/8",
    glow: "shadow-[0_0_18px_var(--brand-primary)] shadow-brand-primary/40",
    ring: "ring-1 ring-warning-300/45",
    emblemGlow:
      "[filter:drop-shadow(0_2px_6px_rgb(0_0_0/0.32))_drop-shadow(0_0_16px_color-mix(in_oklch,var(--brand-primary)_16%,transparent))]",
  },
  unranked: {
    border: "border-ash-600/35",
    background: "",
    glow: "",
    ring: "ring-1 ring-ash-600/25",
    emblemGlow:
      "[filter:drop-shadow(0_2px_6px_rgb(0_0_0/0.28))_drop-shadow(0_0_10px_rgb(255_255_255/0.06))]",
  },
};

export interface TierSurfaceOptions {
  border?: boolean;
  background?: boolean;
  glow?: boolean;
  ring?: boolean;
}

// Classes of a tier-tinted surface: a 1-px border, background and outer glow by default, the
// inner ring on request. `tier` may be any rank text; it goes through `tierKey`.
export function tierSurface(tier: unknown, options: TierSurfaceOptions = {}): string {
  const { border = true, background = true, glow = true, ring = false } = options;
  const style = TIER_STYLES[tierKey(tier)];
  return mergeClasses(
    border && ["border", style.border],
    background && style.background,
    glow && style.glow,
    ring && style.ring,
  );
}

export function tierEmblemGlow(tier: unknown): string {
  return TIER_STYLES[tierKey(tier)].emblemGlow;
}
