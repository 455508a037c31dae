// The season answers of the analytics backend (dashboard and analytics), passed through
// untyped by the backend. Fields are outside data: check before use.
import type { MatchSummary } from "./matches";

export interface RankedLeague {
  queue_type: string;
  tier: string;
  rank: string;
  league_points: number;
  wins: number;
  losses: number;
  win_rate: number;
  [field: string]: unknown;
}

export interface BenchmarkSet {
  kda: number;
  cs: number;
  vision: number;
  objectives: number;
  gold: number;
  pressure: number;
}

export interface PercentileBand {
  p40: number;
  p60: number;
  p75: number;
}

export interface RankedSummary {
  total_ranked_games: number;
  overall_win_rate: number;
  combat_rating: number;
  avg_kda: number;
  avg_cs_per_min: number;
  avg_gold_share: number;
  avg_map_pressure: number;
  avg_objective_participation: number;
  avg_vision_efficiency: number;
  benchmarks: BenchmarkSet;
  benchmark_percentiles?: Record<keyof BenchmarkSet, PercentileBand>;
  baseline_personal?: BenchmarkSet;
}

export interface TopChampionStats {
  champion_id: number;
  champion_name: string;
  games_played: number;
  wins: number;
  win_streak: number;
  win_rate: number;
  kda: number;
  kills: number;
  deaths: number;
  assists: number;
  cs: number;
  // Analytics answer only.
  damage?: number;
  play_rate?: number;
}

export interface RoleStat {
  role: string;
  wins: number;
  total: number;
}

export interface RawMatchup {
  name: string;
  role?: string;
  total: number;
  wins: number;
  win_rate: number;
  avg_kills: number;
  avg_deaths: number;
  avg_assists: number;
  user_champion: string;
}

export interface DashboardData {
  ranked_leagues: RankedLeague[];
  ranked_summary: RankedSummary;
  top_champions: TopChampionStats[];
  recent_games: MatchSummary[];
}

export interface AnalyticsData extends DashboardData {
  role_stats: RoleStat[];
  raw_matchups: RawMatchup[];
}
