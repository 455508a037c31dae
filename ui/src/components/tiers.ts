// The ranked tiers from lowest to highest; the class merger and the tier styles both key on them.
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
