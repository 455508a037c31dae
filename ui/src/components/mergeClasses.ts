import { clsx, type ClassValue } from "clsx";
import { extendTailwindMerge } from "tailwind-merge";
import { RANKED_TIERS } from "../core/tiers";

// The merger knows the framework's own groups; our program classes get groups of their own so
// that, for example, `text-subtitle` is not dropped by a later text colour and two tier frames
// resolve to the later one.
const merge = extendTailwindMerge<"text-subtitle" | "tier-border">({
  extend: {
    classGroups: {
      "text-subtitle": ["text-subtitle"],
      "tier-border": [{ "tier-border": [...RANKED_TIERS] }],
      "font-family": [{ font: ["heading", "display", "rank"] }],
    },
  },
});

// Joins class names (skipping empty and false entries, expanding lists and name-to-flag
// records); among utility classes of the same group the later one wins.
export function mergeClasses(...inputs: ClassValue[]): string {
  return merge(clsx(inputs));
}
