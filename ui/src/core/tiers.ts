// The ranked tiers from lowest to highest; the class merger, the tier styles and the stored
// solo-queue tier all key on them.
export const RANKED_TIERS = [
  "iron",
  "bronze",
  "silver",
  "gold",
  "platinum",
  "emerald",
  "diamond",
  "master",
  "grandmaster",
  "challenger",
] as const;

export type RankedTier = (typeof RANKED_TIERS)[number];
