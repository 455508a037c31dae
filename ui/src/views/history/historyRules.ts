import type { Match } from "../../core/records/matchRecord";
import type { HistoryPageRecord, RankHistory } from "../../core/records/history";
import { fixedOrDash, perMinute } from "../../components/matchFormats";

// Rules of the history list: the matches of the loaded pages, the header figures and each
// row's outcome. No React here.

/** The matches of all pages in page order. */
export function loadedMatches(pages: readonly HistoryPageRecord[]): Match[] {
  return pages.flatMap((page) => page.matches);
}

export interface SeasonStats {
  avgKda: string;
  kdaRatio: string;
  avgScore: number;
  avgDamage: number;
  avgVision: number;
  /** Null when the loaded games have no length at all. */
  avgCsPerMin: number | null;
  streak: number;
}

export function seasonStats(matches: readonly Match[]): SeasonStats | null {
  const n = matches.length;
  if (n === 0) return null;
  const sum = (pick: (m: Match) => number) => matches.reduce((total, m) => total + pick(m), 0);
  const kills = sum((m) => m.kills);
  const deaths = sum((m) => m.deaths);
  const assists = sum((m) => m.assists);
  const minutes = sum((m) => m.duration / 60);
  let streak = 0;
  for (const m of matches) {
    if (m.win !== matches[0].win) break;
    streak += 1;
  }
  return {
    // Sums of very large counts overflow: a dash, never "Infinity".
    avgKda: [kills, deaths, assists].map((value) => fixedOrDash(value / n, 1)).join(" / "),
    kdaRatio: fixedOrDash(deaths > 0 ? (kills + assists) / deaths : kills + assists, 2),
    avgScore: sum((m) => m.score) / n,
    avgDamage: sum((m) => m.damage) / n,
    avgVision: sum((m) => m.visionScore) / n,
    avgCsPerMin: minutes > 0 ? sum((m) => m.cs) / minutes : null,
    streak: matches[0].win ? streak : -streak,
  };
}

export type RankHeader = RankHistory;

export function rankHeader(page: HistoryPageRecord | undefined): RankHeader | null {
  return page?.rankHistory ?? null;
}

export interface SoloRecord {
  games: number;
  wins: number;
  losses: number;
  winRate: number;
  /** Whether the account has a solo-queue league at all (a flex-only account has none). */
  ranked: boolean;
}

// The solo-queue card. The win rate is taken from the same league entry as the wins and
// losses: the season's match count is another population, so dividing one by the other can
// exceed 100 %. The games shown stay the season's count.
export function soloRecord(page: HistoryPageRecord | undefined): SoloRecord {
  const league = page?.rankedLeagues.find((entry) => entry.queue_type.includes("SOLO"));
  const wins = Math.max(0, league?.wins ?? 0);
  const losses = Math.max(0, league?.losses ?? 0);
  const decided = wins + losses;
  return {
    games: Math.max(0, page?.totalSoloGames ?? 0),
    wins,
    losses,
    winRate: decided > 0 ? (wins / decided) * 100 : 0,
    ranked: league !== undefined,
  };
}

export type Outcome = "win" | "remake" | "loss";

export function outcome(match: Match): Outcome {
  if (match.win) return "win";
  return match.duration <= 300 ? "remake" : "loss";
}

export interface RowFigures {
  kda: string;
  csPerMinute: string;
  damage: string;
}

export function rowFigures(match: Match): RowFigures {
  return {
    kda: fixedOrDash((match.kills + match.assists) / (match.deaths === 0 ? 1 : match.deaths), 2),
    csPerMinute: fixedOrDash(perMinute(match.cs, match.duration), 1),
    damage: fixedOrDash(match.damage / 1000, 1),
  };
}

/** Unique React keys for rows whose ids can repeat when a game ends between two page loads. */
export function rowKeys(matches: readonly Match[]): string[] {
  return matches.map((match, index) => `${match.id}#${index}`);
}
