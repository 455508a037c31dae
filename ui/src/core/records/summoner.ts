// The account search's answer (null when nobody has that Riot ID).
export interface SummonerRecord {
  puuid: string;
  game_name: string;
  tag_line: string;
  profile_icon_id: number;
  summoner_level: number;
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
