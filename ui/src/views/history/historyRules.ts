import { field, isRecord, list, num, readMatch, text, type Match } from "../../core/records/matchRecord";
import { fixedOrDash, perMinute } from "../../components/matchFormats";

// Rules of the history list: paging over the backend's pages, the header figures and each
// row's outcome. No React here.

export const PAGE_SIZE = 10;

/** The matches of all pages in page order, the pages' answers read through the match reader. */
export function loadedMatches(pages: readonly unknown[]): Match[] {
  const matches: Match[] = [];
  for (const page of pages) {
    for (const entry of list(field(page, "solo_matches"))) {
      const match = readMatch(entry);
      if (match) matches.push(match);
    }
  }
  return matches;
}

const pageSize = (page: unknown) => list(field(page, "solo_matches")).length;

// The next `start`: the number of matches loaded while it is below the last page's total. A
// page that brings nothing ends the paging too, or the button would ask for the same start
// for ever.
export function nextStart(pages: readonly unknown[]): number | undefined {
  if (pages.length === 0) return 0;
  const last = pages[pages.length - 1];
  if (pageSize(last) === 0) return undefined;
  const loaded = pages.reduce<number>((sum, page) => sum + pageSize(page), 0);
  const total = num(field(last, "total_solo_games"));
  return loaded < total ? loaded : undefined;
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
    avgKda: [kills, deaths, assists].map((value) => (value / n).toFixed(1)).join(" / "),
    kdaRatio: (deaths > 0 ? (kills + assists) / deaths : kills + assists).toFixed(2),
    avgScore: sum((m) => m.score) / n,
    avgDamage: sum((m) => m.damage) / n,
    avgVision: sum((m) => m.visionScore) / n,
    avgCsPerMin: minutes > 0 ? sum((m) => m.cs) / minutes : null,
    streak: matches[0].win ? streak : -streak,
  };
}

export interface RankHeader {
  tier: string;
  rank: string;
  lp: number;
}

export function rankHeader(page: unknown): RankHeader | null {
  const history = field(page, "rank_history");
  if (!isRecord(history)) return null;
  return {
    tier: text(field(history, "current_tier")),
    rank: text(field(history, "current_rank")),
    lp: num(field(history, "current_lp")),
  };
}

export interface SoloRecord {
  games: number;
  wins: number;
  losses: number;
  winRate: number;
}

// The solo-queue card. The win rate is taken from the same league entry as the wins and
// losses: the season's match count is another population, so dividing one by the other can
// exceed 100 %. The games shown stay the season's count.
export function soloRecord(page: unknown): SoloRecord {
  const league = list(field(page, "ranked_leagues")).find((entry) =>
    text(field(entry, "queue_type")).includes("SOLO"),
  );
  const wins = Math.max(0, num(field(league, "wins")));
  const losses = Math.max(0, num(field(league, "losses")));
  const decided = wins + losses;
  return {
    games: Math.max(0, num(field(page, "total_solo_games"))),
    wins,
    losses,
    winRate: decided > 0 ? (wins / decided) * 100 : 0,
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
    kda: ((match.kills + match.assists) / (match.deaths === 0 ? 1 : match.deaths)).toFixed(2),
    csPerMinute: fixedOrDash(perMinute(match.cs, match.duration), 1),
    damage: (match.damage / 1000).toFixed(1),
  };
}

/** Unique React keys for rows whose ids can repeat when a game ends between two page loads. */
export function rowKeys(matches: readonly Match[]): string[] {
  return matches.map((match, index) => `${match.id}#${index}`);
}
