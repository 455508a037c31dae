import { finite, isRecord, member, text } from "./read";

// The account search's answer (null when nobody has that Riot ID); the whole record is kept.
export interface SummonerRecord {
  puuid: string;
  game_name: string;
  tag_line: string;
  profile_icon_id: number;
  summoner_level: number;
  [key: string]: unknown;
}

/** The account, or null. Views key everything by the puuid: an answer without one is no
 *  account. The names are shown as texts, so a name of another kind reads as "". */
export function readSummonerRecord(value: unknown): SummonerRecord | null {
  if (!isRecord(value) || typeof member(value, "puuid") !== "string") return null;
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

// One recommended item set of the builds answer.
export interface ItemSetBlock {
  type: string;
  items: { id: string | number; count: number }[];
}

export interface ItemSet {
  title: string;
  map: string;
  mode: string;
  blocks: ItemSetBlock[];
}
