// Records of the live view and the overlay page, as the backend writes them. Every field is
// outside data: views check texts before they key anything and numbers before they size or
// divide anything.

export interface TopChampionBrief {
  champion_id: number;
  champion_name: string;
  games_played: number;
}

export interface SmartTag {
  id: string;
  label: string;
  category: string;
  positive: boolean;
}

export interface ChampMatchupEntry {
  champion_name: string;
  wins: number;
  games: number;
}

export interface LocalChampionStats {
  games: number;
  wins: number;
  avg_kills: number;
  avg_deaths: number;
  avg_assists: number;
}

export interface PlayerAnalysis {
  summoner_id: string;
  puuid: string;
  game_name: string;
  tag_line: string;
  assigned_position: string;
  champion_id: number;
  top_champions: TopChampionBrief[];
  tags: SmartTag[];
  is_local_player: boolean;
  matchup_history: ChampMatchupEntry[];
  synergy_history: ChampMatchupEntry[];
  current_champ_stats: LocalChampionStats | null;
  /** The backend gave no analysis: the record holds the seat's ids and nothing else. */
  failed?: boolean;
}

export interface ChampSelectState {
  is_active: boolean;
  is_in_game: boolean;
  phase: string;
  time_left: number;
  my_team: PlayerAnalysis[];
  their_team: PlayerAnalysis[];
  my_bans: number[];
  their_bans: number[];
}

export interface InGameScores {
  kills: number;
  deaths: number;
  assists: number;
  creep_score: number;
  ward_score: number;
}

export interface InGameItem {
  item_id: number;
  display_name: string;
  slot: number;
  count?: number;
}

export interface InGamePlayer {
  summoner_name: string;
  champion_name: string;
  level: number;
  team: string;
  is_dead: boolean;
  respawn_timer: number;
  scores: InGameScores;
  items: InGameItem[];
  // Not sent by the backend; set only in the live view's sample game.
  streamer_mode?: boolean;
}

export interface InGameEvent {
  event_id: number;
  event_name: string;
  event_time: number;
  killer_name: string | null;
  victim_name: string | null;
  assisters: string[];
  dragon_type: string | null;
  stolen: boolean;
  killer_champion: string | null;
  victim_champion: string | null;
  assister_champions: (string | null)[];
}

export interface InGameData {
  game_time: number;
  game_mode: string;
  active_player_name: string;
  players: InGamePlayer[];
  events: InGameEvent[];
}

// One rune page of the game client, untyped as the client sends it: the pages read
// `selectedPerkIds`, `primaryStyleId`, `subStyleId`, `isEditable` and `name`, and accept
// `perks`, `primaryPerkStyleId` and `secondaryPerkStyleId` in their place.
export type ClientRunePage = Record<string, unknown>;
