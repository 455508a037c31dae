import { finite, isRecord, list, member, text } from "./read";

// The account search's answer (null when nobody has that Riot ID); the whole record is kept.
export interface SummonerRecord {
  puuid: string;
  game_name: string;
  tag_line: string;
  profile_icon_id: number;
  summoner_level: number;
  [key: string]: unknown;
}

/** The account, or null when nobody has that Riot ID. Views key everything by the puuid: an
 *  answer without one is no account. An account whose name or tag is not a text cannot be shown
 *  or kept: that answer is a failure, not an account. */
export function readSummonerRecord(value: unknown): SummonerRecord | null {
  if (!isRecord(value) || typeof member(value, "puuid") !== "string") return null;
  if (
    typeof member(value, "game_name") !== "string" ||
    typeof member(value, "tag_line") !== "string"
  ) {
    throw new Error("The account search answered an account without a readable Riot ID");
  }
  return {
    ...value,
    puuid: text(value.puuid),
    game_name: text(value.game_name),
    tag_line: text(value.tag_line),
    profile_icon_id: finite(value.profile_icon_id),
    summoner_level: finite(value.summoner_level),
  };
}

// One entry of the champion-mastery answer.
export interface ChampionMasteryEntry {
  champion_id: number;
  champion_points: number;
  champion_level: number;
}

/** The champion-mastery answer: entries without a finite champion id name no champion and are
 *  dropped; a level or point count that is not finite reads as 0. */
export function readChampionMastery(value: unknown): ChampionMasteryEntry[] {
  const entries: ChampionMasteryEntry[] = [];
  for (const entry of list(value)) {
    const id = member(entry, "champion_id");
    if (typeof id !== "number" || !Number.isFinite(id)) continue;
    entries.push({
      champion_id: id,
      champion_points: finite(member(entry, "champion_points")),
      champion_level: finite(member(entry, "champion_level")),
    });
  }
  return entries;
}

// One recommended item set of the builds answer.
export interface ItemSetBlock {
  type: string;
  /** Item ids as whole numbers of at least 0 (the answer may write them as digits). */
  items: { id: number; count: number }[];
}

export interface ItemSet {
  title: string;
  map: string;
  mode: string;
  blocks: ItemSetBlock[];
}

function readItemId(value: unknown): number | null {
  const id =
    typeof value === "number"
      ? value
      : typeof value === "string" && /^\d+$/.test(value)
        ? Number(value)
        : Number.NaN;
  return Number.isInteger(id) && id >= 0 ? id : null;
}

function readBlock(value: unknown): ItemSetBlock {
  const items: ItemSetBlock["items"] = [];
  for (const item of list(member(value, "items"))) {
    const id = readItemId(member(item, "id"));
    if (id !== null) items.push({ id, count: finite(member(item, "count")) });
  }
  return { type: text(member(value, "type")), items };
}

/** The builds answer: its sets that are records. A block of the wrong kind is kept as an empty
 *  one (a set with only such blocks has blocks, none with items); items without a whole id are
 *  dropped. */
export function readItemSets(value: unknown): ItemSet[] {
  return list(value)
    .filter(isRecord)
    .map((set) => ({
      title: text(member(set, "title")),
      map: text(member(set, "map")),
      mode: text(member(set, "mode")),
      blocks: list(member(set, "blocks")).map(readBlock),
    }));
}
