// The champions view's rules: joining the static champion list with the account's mastery and
// season record, the filters, the ordering, and the cards' figures.
import type { TopChampionStats } from "../../core/records/season";
import type { ChampionMasteryEntry } from "../../core/records/summoner";
import type { ChampionRecord } from "../../static-data/types";
import { finite, list, member, text } from "../../core/records/read";
import { fixedOrDash } from "../../components/matchFormats";

export const CLASS_FILTERS = [
  "all",
  "Assassin",
  "Fighter",
  "Mage",
  "Marksman",
  "Support",
  "Tank",
] as const;
export const SORT_KEYS = ["mastery", "name", "role", "winrate", "games"] as const;
export type SortKey = (typeof SORT_KEYS)[number];
export type Direction = "asc" | "desc";
export const DATA_RANGES = [
  ["20", "last20"],
  ["50", "last50"],
  ["100", "last100"],
  ["200", "last200"],
  ["-1", "season"],
] as const;

/** A static champion with the texts the filter compares, lower-cased once. */
export interface ChampionEntry {
  champion: ChampionRecord;
  id: string;
  key: string;
  name: string;
  title: string;
  tags: string[];
  lowerName: string;
  lowerTitle: string;
  lowerTags: string[];
  difficulty: number;
}

export function championEntries(
  document: Readonly<Record<string, ChampionRecord>> | undefined,
): ChampionEntry[] {
  if (!document) return [];
  return Object.values(document).map((champion) => {
    const name = text(champion?.name);
    const title = text(champion?.title);
    const tags = list(champion?.tags).filter((tag): tag is string => typeof tag === "string");
    return {
      champion,
      id: text(champion?.id),
      key: text(champion?.key),
      name,
      title,
      tags,
      lowerName: name.toLowerCase(),
      lowerTitle: title.toLowerCase(),
      lowerTags: tags.map((tag) => tag.toLowerCase()),
      difficulty: finite(member(member(champion, "info"), "difficulty")),
    };
  });
}

/** Entries of the mastery and season answers by the champion id written as decimal text. */
export function byChampionKey<T>(entries: unknown): Map<string, T> {
  const map = new Map<string, T>();
  for (const entry of list(entries)) {
    const id = member(entry, "champion_id");
    if (typeof id !== "number" || !Number.isFinite(id)) continue;
    const key = String(id);
    // The first entry of an id wins, as the backend orders them best first.
    if (!map.has(key)) map.set(key, entry as T);
  }
  return map;
}

/** Average KDA (two decimals) and the number of champions played, from the season's list. */
export function summaryFigures(top: unknown): { averageKda: string; count: number } {
  const entries = list(top);
  let kills = 0;
  let deaths = 0;
  let assists = 0;
  for (const entry of entries) {
    kills += finite(member(entry, "kills"));
    deaths += finite(member(entry, "deaths"));
    assists += finite(member(entry, "assists"));
  }
  const kda = entries.length === 0 ? 0 : (kills + assists) / Math.max(1, deaths);
  return { averageKda: fixedOrDash(kda, 2), count: entries.length };
}

export interface FilterInput {
  term: string;
  classFilter: string;
  seasonOnly: boolean;
}

export function filterChampions(
  entries: readonly ChampionEntry[],
  { term, classFilter, seasonOnly }: FilterInput,
  records: ReadonlyMap<string, TopChampionStats>,
): ChampionEntry[] {
  const lower = term.toLowerCase();
  return entries.filter(
    (entry) =>
      (entry.lowerName.includes(lower) ||
        entry.lowerTitle.includes(lower) ||
        entry.lowerTags.some((tag) => tag.includes(lower))) &&
      (classFilter === "all" || entry.tags.includes(classFilter)) &&
      (!seasonOnly || records.has(entry.key)),
  );
}

export interface SortInput {
  term: string;
  sortKey: SortKey;
  direction: Direction;
  locale?: string;
}

const points = (mastery: ReadonlyMap<string, ChampionMasteryEntry>, key: string) =>
  finite(mastery.get(key)?.champion_points);
const games = (records: ReadonlyMap<string, TopChampionStats>, key: string) =>
  finite(records.get(key)?.games_played);

export function sortChampions(
  entries: readonly ChampionEntry[],
  { term, sortKey, direction, locale }: SortInput,
  mastery: ReadonlyMap<string, ChampionMasteryEntry>,
  records: ReadonlyMap<string, TopChampionStats>,
): ChampionEntry[] {
  const lower = term.toLowerCase();
  const collator = new Intl.Collator(locale);
  // With a term: exact name, then prefix, then relevance; the sort key only breaks ties.
  const termRank = (entry: ChampionEntry): [number, number] => [
    entry.lowerName === lower ? 0 : entry.lowerName.startsWith(lower) ? 1 : 2,
    -(points(mastery, entry.key) + 1000 * games(records, entry.key)),
  ];
  const byKey = (a: ChampionEntry, b: ChampionEntry): number => {
    switch (sortKey) {
      case "mastery":
        return points(mastery, a.key) - points(mastery, b.key);
      case "name":
        return collator.compare(a.name, b.name);
      case "role":
        return (
          collator.compare(a.tags[0] ?? "", b.tags[0] ?? "") || collator.compare(a.name, b.name)
        );
      case "winrate":
        return finite(records.get(a.key)?.win_rate) - finite(records.get(b.key)?.win_rate);
      case "games":
        return games(records, a.key) - games(records, b.key);
    }
  };
  const sign = direction === "desc" ? -1 : 1;
  const ranked = entries.map((entry) => ({
    entry,
    rank: lower ? termRank(entry) : ([0, 0] as [number, number]),
  }));
  ranked.sort(
    (a, b) => a.rank[0] - b.rank[0] || a.rank[1] - b.rank[1] || sign * byKey(a.entry, b.entry),
  );
  return ranked.map(({ entry }) => entry);
}

export type Difficulty = "low" | "medium" | "high";

export function difficultyLevel(difficulty: number): Difficulty {
  if (difficulty <= 3) return "low";
  if (difficulty <= 7) return "medium";
  return "high";
}

/** The record a champion never played opens its detail with. */
export function zeroRecord(key: string): TopChampionStats {
  return {
    champion_id: Number(key),
    champion_name: "",
    games_played: 0,
    wins: 0,
    win_rate: 0,
    kda: 0,
    play_rate: 0,
    kills: 0,
    deaths: 0,
    assists: 0,
    cs: 0,
    damage: 0,
    win_streak: 0,
  };
}

export type CardBadge = { kind: "streak"; count: number } | { kind: "potential" } | null;

export function cardBadge(
  record: TopChampionStats | undefined,
  mastery: ChampionMasteryEntry | undefined,
): CardBadge {
  if (record) {
    const streak = finite(record.win_streak);
    return streak >= 2 ? { kind: "streak", count: streak } : null;
  }
  return mastery ? { kind: "potential" } : null;
}

export type CardFigures =
  | { kind: "record"; winRate: string; kda: string }
  | { kind: "mastery"; level: string; points: string };

export function cardFigures(
  record: TopChampionStats | undefined,
  mastery: ChampionMasteryEntry | undefined,
  locale: string,
): CardFigures {
  if (record) {
    const kda =
      (finite(record.kills) + finite(record.assists)) / Math.max(1, finite(record.deaths));
    return {
      kind: "record",
      winRate: `${Math.round(finite(record.win_rate))}%`,
      kda: fixedOrDash(kda, 1),
    };
  }
  return {
    kind: "mastery",
    level: String(finite(mastery?.champion_level)),
    points: new Intl.NumberFormat(locale).format(finite(mastery?.champion_points)),
  };
}
