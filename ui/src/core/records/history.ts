// The history command's answer: one page of the season's solo matches, with the account's
// leagues and rank as the backend knows them when the page is asked for.
import { readMatch, type Match } from "./matchRecord";
import { finite, isRecord, list, member, text } from "./read";
import { readLeague, type RankedLeague } from "./season";

export interface RankHistory {
  tier: string;
  rank: string;
  lp: number;
}

export interface HistoryPageRecord {
  /** The page's matches that are records, in the answer's order. */
  matches: Match[];
  /** How many entries the page listed, records or not: the next page starts after them. */
  listed: number;
  /** The season's solo games; 0 when the answer has no finite count. */
  totalSoloGames: number;
  rankedLeagues: RankedLeague[];
  rankHistory: RankHistory | null;
}

/** One history page; an answer that is no record is none. */
export function readHistoryPage(value: unknown): HistoryPageRecord | null {
  if (!isRecord(value)) return null;
  const entries = list(member(value, "solo_matches"));
  const matches: Match[] = [];
  for (const entry of entries) {
    const match = readMatch(entry);
    if (match) matches.push(match);
  }
  const rankedLeagues: RankedLeague[] = [];
  for (const entry of list(member(value, "ranked_leagues"))) {
    if (isRecord(entry)) rankedLeagues.push(readLeague(entry));
  }
  const history = member(value, "rank_history");
  return {
    matches,
    listed: entries.length,
    totalSoloGames: finite(member(value, "total_solo_games")),
    rankedLeagues,
    rankHistory: isRecord(history)
      ? {
          tier: text(member(history, "current_tier")),
          rank: text(member(history, "current_rank")),
          lp: finite(member(history, "current_lp")),
        }
      : null,
  };
}
