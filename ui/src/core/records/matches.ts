// Match records of the analytics backend: the season's match summaries, the history pages and
// the two timeline answers. Outside data: check texts and numbers before use.
import type { RankedLeague } from "./season";

export interface TeamObjectives {
  tower: number;
  dragon: number;
  baron: number;
  inhibitor: number;
  rift_herald: number;
  horde: number;
}

export interface MatchParticipant {
  puuid: string;
  is_local: boolean;
  summoner_name: string;
  champion_name: string;
  individual_position: string;
  kills: number;
  deaths: number;
  assists: number;
  items: number[];
  spells?: string[];
  runes?: string[];
  performance_rank: string;
  score: number;
  first_blood_kill?: boolean;
  first_tower_kill?: boolean;
  penta_kills?: number;
  quadra_kills?: number;
  triple_kills?: number;
  largest_killing_streak?: number;
  // The totals the timeline's charts and summary cards read.
  gold_earned?: number;
  total_damage_dealt_to_champions?: number;
  physical_damage_dealt_to_champions?: number;
  magic_damage_dealt_to_champions?: number;
  true_damage_dealt_to_champions?: number;
  vision_score?: number;
  total_heal?: number;
  total_damage_shielded_on_teammates?: number;
  total_damage_taken?: number;
  damage_self_mitigated?: number;
  total_time_cc_dealt?: number;
  damage_dealt_to_buildings?: number;
  damage_dealt_to_objectives?: number;
  [field: string]: unknown;
}

export interface MatchSummary {
  id: string;
  win: boolean;
  timestamp: number;
  duration: number;
  champion_name: string;
  kills: number;
  deaths: number;
  assists: number;
  cs: number;
  gold: number;
  total_damage_dealt_to_champions: number;
  vision_score: number;
  score: number;
  performance_rank: string;
  role: string;
  items: number[];
  spells?: string[];
  runes?: string[];
  participants?: { allies?: MatchParticipant[]; enemies?: MatchParticipant[] };
  team_objectives?: { allies?: TeamObjectives; enemies?: TeamObjectives };
}

export interface HistoryPage {
  solo_matches: MatchSummary[];
  total_solo_games: number;
  ranked_leagues: RankedLeague[];
  rank_history?: { current_tier: string; current_rank: string; current_lp: number } | null;
}

export interface MapPosition {
  x: number;
  y: number;
}

export interface ParticipantFrame {
  participant_id: number;
  level: number;
  position?: MapPosition;
  total_gold: number;
  xp: number;
  minions_killed: number;
  jungle_minions_killed: number;
  total_damage_to_champions: number;
  total_damage_taken: number;
  total_damage_done: number;
  time_enemy_spent_controlled: number;
}

export interface TimelineFrame {
  timestamp: number;
  participant_frames: ParticipantFrame[];
}

export interface CombatStats {
  totalDamageDealt: number;
  totalDamageTaken: number;
  totalDamageToObjectives: number;
  totalTimeCCing: number;
  participants: {
    participantId: number;
    damageDealt: number;
    damageTaken: number;
    damageToObjectives: number;
    timeCCing: number;
  }[];
}

export interface TimelineEvent {
  timestamp: number;
  event_type: string;
  participant_id?: number;
  killer_id?: number;
  victim_id?: number;
  creator_id?: number;
  assists?: number[];
  team_id?: number;
  killer_team_id?: number;
  position?: MapPosition;
  gold_reward?: number;
  item_id?: number;
  ward_type?: string;
  monster_type?: string;
  monster_sub_type?: string;
  building_type?: string;
  tower_type?: string;
  lane_type?: string;
  combat_stats?: CombatStats;
}

export interface MovementSample {
  timestamp: number;
  position: MapPosition;
}

export interface RespawnEntry {
  victim_id: number;
  death_timestamp: number;
  respawn_ms: number;
}

/** Either list may be absent: the replay then falls back to the timeline's own. */
export interface TimelineAnimation {
  participant_movement?: Record<string, MovementSample[]>;
  respawns?: RespawnEntry[];
}

export interface MatchTimeline {
  participants: { participant_id: number; puuid: string }[];
  frames: TimelineFrame[];
  events: TimelineEvent[];
  participant_movement?: Record<string, MovementSample[]>;
  respawns?: RespawnEntry[];
}
