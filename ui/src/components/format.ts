// Display rules of the home view's hero, top champions and recent games.
import { formatDistance } from "date-fns";
import { enUS, es } from "date-fns/locale";
import { finite, list, member, text } from "../core/records/read";

export type WinRateTone = "high" | "mid" | "low";

/** 55 and above high, 50 and above mid, below low. */
export function winRateTone(winRate: unknown): WinRateTone {
  const value = finite(winRate);
  if (value >= 55) return "high";
  if (value >= 50) return "mid";
  return "low";
}

export function isUnbeatable(winRate: unknown): boolean {
  return finite(winRate) >= 60;
}

export function hasStreak(streak: unknown): boolean {
  return finite(streak) > 1;
}

/** Time since a game in words with a suffix; null when the timestamp gives no date. */
export function timeAgo(
  timestamp: unknown,
  language: string,
  now: Date = new Date(),
): string | null {
  if (typeof timestamp !== "number" || !Number.isFinite(timestamp)) return null;
  const date = new Date(timestamp);
  if (Number.isNaN(date.getTime())) return null;
  const locale = language.startsWith("es") ? es : enUS;
  try {
    return formatDistance(date, now, { addSuffix: true, locale });
  } catch {
    return null;
  }
}

/** The first six item slots: an item id above 0, else an empty slot (null). */
export function itemSlots(items: unknown): (number | null)[] {
  return list(items)
    .slice(0, 6)
    .map((id) => (typeof id === "number" && Number.isInteger(id) && id > 0 ? id : null));
}

export type RecentRankTone = "S" | "A" | "B" | "C" | "other";

const RECENT_RANK_CLASS: Readonly<Record<RecentRankTone, string>> = {
  S: "text-brand-accent",
  A: "text-success",
  B: "text-info",
  C: "text-primary",
  other: "text-destructive",
};

/** The recent-games colour of a performance rank, by its first letter. */
export function recentRankClass(rank: unknown): string {
  const first = typeof rank === "string" ? rank.charAt(0) : "";
  const tone: RecentRankTone =
    first === "S" || first === "A" || first === "B" || first === "C" ? first : "other";
  return RECENT_RANK_CLASS[tone];
}

/** The local player's position in a game, or null when absent or "Invalid". */
export function localPosition(game: unknown): string | null {
  const allies = list(member(member(game, "participants"), "allies"));
  const local = allies.find((ally) => member(ally, "is_local") === true);
  const position = text(member(local, "individual_position"));
  return position === "" || position === "Invalid" ? null : position;
}

export type SoloQueueView =
  | {
      kind: "entry";
      unranked: boolean;
      tier: string;
      rank: string;
      lp: string;
      winRate: string;
      wins: string;
      losses: string;
    }
  | { kind: "loading" }
  | { kind: "none" };

/** What the hero's rank text shows for the solo-queue league. */
export function soloQueueView(league: unknown, loading: boolean): SoloQueueView {
  if (league) {
    const tier = text(member(league, "tier"));
    return {
      kind: "entry",
      unranked: tier.toUpperCase() === "UNRANKED",
      tier,
      rank: text(member(league, "rank")),
      lp: String(finite(member(league, "league_points"))),
      winRate: finite(member(league, "win_rate")).toFixed(1),
      wins: String(finite(member(league, "wins"))),
      losses: String(finite(member(league, "losses"))),
    };
  }
  return loading ? { kind: "loading" } : { kind: "none" };
}

/** Average KDA of a top champion with the given decimals; 0 when absent. */
export function kdaText(kda: unknown, decimals: number): string {
  return finite(kda).toFixed(decimals);
}
