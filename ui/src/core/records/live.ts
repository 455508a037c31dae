// Records of the live view and the overlay page, as the backend writes them. Every field is
// outside data: views check texts before they key anything and numbers before they size or
// divide anything.

import { finite, isRecord, list, member, text } from "./read";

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

// --- Reading the champion-select answer.

function readEntry(value: unknown): ChampMatchupEntry | undefined {
  if (!isRecord(value)) return undefined;
  return {
    champion_name: text(member(value, "champion_name")),
    wins: finite(member(value, "wins")),
    games: finite(member(value, "games")),
  };
}

function readStats(value: unknown): LocalChampionStats | null {
  if (!isRecord(value)) return null;
  return {
    games: finite(member(value, "games")),
    wins: finite(member(value, "wins")),
    avg_kills: finite(member(value, "avg_kills")),
    avg_deaths: finite(member(value, "avg_deaths")),
    avg_assists: finite(member(value, "avg_assists")),
  };
}

function readTop(value: unknown): TopChampionBrief | undefined {
  if (!isRecord(value)) return undefined;
  return {
    champion_id: finite(member(value, "champion_id")),
    champion_name: text(member(value, "champion_name")),
    games_played: finite(member(value, "games_played")),
  };
}

function readTag(value: unknown): SmartTag | undefined {
  if (!isRecord(value)) return undefined;
  return {
    id: text(member(value, "id")),
    label: text(member(value, "label")),
    category: text(member(value, "category")),
    positive: member(value, "positive") === true,
  };
}

function readAnalysis(value: unknown): PlayerAnalysis | undefined {
  if (!isRecord(value)) return undefined;
  return {
    summoner_id: text(member(value, "summoner_id")),
    puuid: text(member(value, "puuid")),
    game_name: text(member(value, "game_name")),
    tag_line: text(member(value, "tag_line")),
    assigned_position: text(member(value, "assigned_position")),
    champion_id: finite(member(value, "champion_id")),
    top_champions: list(member(value, "top_champions")).flatMap((entry) => readTop(entry) ?? []),
    tags: list(member(value, "tags")).flatMap((entry) => readTag(entry) ?? []),
    is_local_player: member(value, "is_local_player") === true,
    matchup_history: list(member(value, "matchup_history")).flatMap(
      (entry) => readEntry(entry) ?? [],
    ),
    synergy_history: list(member(value, "synergy_history")).flatMap(
      (entry) => readEntry(entry) ?? [],
    ),
    current_champ_stats: readStats(member(value, "current_champ_stats")),
    failed: member(value, "failed") === true,
  };
}

/** The champion-select answer with every field the view reads, or null. */
export function readChampSelectState(value: unknown): ChampSelectState | null {
  if (!isRecord(value)) return null;
  return {
    is_active: member(value, "is_active") === true,
    is_in_game: member(value, "is_in_game") === true,
    phase: text(member(value, "phase")),
    time_left: finite(member(value, "time_left")),
    my_team: list(member(value, "my_team")).flatMap((entry) => readAnalysis(entry) ?? []),
    their_team: list(member(value, "their_team")).flatMap((entry) => readAnalysis(entry) ?? []),
    my_bans: list(member(value, "my_bans")).map((ban) => finite(ban)),
    their_bans: list(member(value, "their_bans")).map((ban) => finite(ban)),
  };
}

// --- Reading the live-game answer.

const textOrNull = (value: unknown): string | null => (typeof value === "string" ? value : null);

function readScores(value: unknown): InGameScores {
  const scores = isRecord(value) ? value : {};
  return {
    kills: finite(member(scores, "kills")),
    deaths: finite(member(scores, "deaths")),
    assists: finite(member(scores, "assists")),
    creep_score: finite(member(scores, "creep_score")),
    ward_score: finite(member(scores, "ward_score")),
  };
}

function readItem(value: unknown): InGameItem | undefined {
  if (!isRecord(value)) return undefined;
  return {
    item_id: finite(member(value, "item_id")),
    display_name: text(member(value, "display_name")),
    slot: finite(member(value, "slot")),
  };
}

function readPlayer(value: unknown): InGamePlayer | undefined {
  if (!isRecord(value)) return undefined;
  const player: InGamePlayer = {
    summoner_name: text(member(value, "summoner_name")),
    champion_name: text(member(value, "champion_name")),
    level: finite(member(value, "level")),
    team: text(member(value, "team")),
    is_dead: member(value, "is_dead") === true,
    respawn_timer: finite(member(value, "respawn_timer")),
    scores: readScores(member(value, "scores")),
    items: list(member(value, "items")).flatMap((item) => readItem(item) ?? []),
  };
  if (member(value, "streamer_mode") === true) player.streamer_mode = true;
  return player;
}

function readEvent(value: unknown): InGameEvent | undefined {
  if (!isRecord(value)) return undefined;
  const assisters = list(member(value, "assisters")).map((name) => text(name));
  const champions = list(member(value, "assister_champions"));
  return {
    event_id: finite(member(value, "event_id")),
    event_name: text(member(value, "event_name")),
    event_time: finite(member(value, "event_time")),
    killer_name: textOrNull(member(value, "killer_name")),
    victim_name: textOrNull(member(value, "victim_name")),
    assisters,
    dragon_type: textOrNull(member(value, "dragon_type")),
    stolen: member(value, "stolen") === true,
    killer_champion: textOrNull(member(value, "killer_champion")),
    victim_champion: textOrNull(member(value, "victim_champion")),
    // Entry i belongs to assister i; a shorter list leaves the rest unknown.
    assister_champions: assisters.map((_, index) => textOrNull(champions[index])),
  };
}

/** The live-game answer in the shape the widgets read, or null for anything that is not one. */
export function readInGameData(value: unknown): InGameData | null {
  if (!isRecord(value)) return null;
  return {
    game_time: finite(member(value, "game_time")),
    game_mode: text(member(value, "game_mode")),
    active_player_name: text(member(value, "active_player_name")),
    players: list(member(value, "players")).flatMap((player) => readPlayer(player) ?? []),
    events: list(member(value, "events")).flatMap((event) => readEvent(event) ?? []),
  };
}
