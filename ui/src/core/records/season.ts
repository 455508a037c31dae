// The season answers of the analytics backend (dashboard and analytics) and their readers.
import type { MatchSummary } from "./matches";
import { finite, isRecord, list, member, text, textOrNumber } from "./read";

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
  total_ranked_games?: number;
  overall_win_rate?: number;
  combat_rating?: number;
  avg_kda?: number;
  avg_cs_per_min?: number;
  avg_gold_share?: number;
  avg_map_pressure?: number;
  avg_objective_participation?: number;
  avg_vision_efficiency?: number;
  benchmarks?: BenchmarkSet;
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
  ranked_summary: RankedSummary | null;
  top_champions: TopChampionStats[];
  recent_games: MatchSummary[];
}

export interface AnalyticsData extends DashboardData {
  role_stats: RoleStat[];
  raw_matchups: RawMatchup[];
}

// --- Reading the season answers. The lists and their texts are read here, once: an entry that
// is no record is left out, a text member of another kind reads as "" (as its digits when it is
// a number), a number member that is not finite as 0. Members not named here pass through.

export function readLeague(value: Record<string, unknown>): RankedLeague {
  return {
    ...value,
    queue_type: text(value.queue_type),
    tier: text(value.tier),
    rank: text(value.rank),
    league_points: finite(value.league_points),
    wins: finite(value.wins),
    losses: finite(value.losses),
    win_rate: finite(value.win_rate),
  };
}

const texts = (value: unknown) =>
  list(value).filter((entry): entry is string => typeof entry === "string");
const optionalTexts = (value: unknown) => (value === undefined ? undefined : texts(value));

function readMatchSummary(value: Record<string, unknown>): MatchSummary {
  return {
    ...value,
    id: textOrNumber(value.id),
    win: value.win === true,
    timestamp: finite(value.timestamp),
    duration: finite(value.duration),
    champion_name: text(value.champion_name),
    kills: finite(value.kills),
    deaths: finite(value.deaths),
    assists: finite(value.assists),
    cs: finite(value.cs),
    gold: finite(value.gold),
    total_damage_dealt_to_champions: finite(value.total_damage_dealt_to_champions),
    vision_score: finite(value.vision_score),
    score: finite(value.score),
    performance_rank: textOrNumber(value.performance_rank),
    role: text(value.role),
    items: list(value.items).map((item) => finite(item)),
    spells: optionalTexts(value.spells),
    runes: optionalTexts(value.runes),
    participants: isRecord(value.participants) ? value.participants : undefined,
    team_objectives: isRecord(value.team_objectives) ? value.team_objectives : undefined,
  };
}

function readTopChampion(value: Record<string, unknown>): TopChampionStats {
  const optional = (key: string) =>
    member(value, key) === undefined ? undefined : finite(member(value, key));
  return {
    ...value,
    champion_id: finite(value.champion_id),
    champion_name: text(value.champion_name),
    games_played: finite(value.games_played),
    wins: finite(value.wins),
    win_streak: finite(value.win_streak),
    win_rate: finite(value.win_rate),
    kda: finite(value.kda),
    kills: finite(value.kills),
    deaths: finite(value.deaths),
    assists: finite(value.assists),
    cs: finite(value.cs),
    damage: optional("damage"),
    play_rate: optional("play_rate"),
  };
}

const readRoleStat = (value: Record<string, unknown>): RoleStat => ({
  role: textOrNumber(value.role),
  wins: finite(value.wins),
  total: finite(value.total),
});

function readRawMatchup(value: Record<string, unknown>): RawMatchup {
  return {
    ...value,
    name: textOrNumber(value.name),
    role: value.role === undefined ? undefined : textOrNumber(value.role),
    total: finite(value.total),
    wins: finite(value.wins),
    win_rate: finite(value.win_rate),
    avg_kills: finite(value.avg_kills),
    avg_deaths: finite(value.avg_deaths),
    avg_assists: finite(value.avg_assists),
    user_champion: textOrNumber(value.user_champion),
  };
}

const records = <T>(value: unknown, read: (record: Record<string, unknown>) => T): T[] =>
  list(value).flatMap((entry) => (isRecord(entry) ? [read(entry)] : []));

/** The dashboard answer; an answer that is no record reads as an empty season. */
export function readDashboard(value: unknown): DashboardData {
  const answer = isRecord(value) ? value : {};
  const summary = member(answer, "ranked_summary");
  return {
    ranked_leagues: records(member(answer, "ranked_leagues"), readLeague),
    // Its figures are checked where they are shown: an absent one means something else there
    // than a 0.
    ranked_summary: isRecord(summary) ? summary : null,
    top_champions: records(member(answer, "top_champions"), readTopChampion),
    recent_games: records(member(answer, "recent_games"), readMatchSummary),
  };
}

export function readAnalytics(value: unknown): AnalyticsData {
  return {
    ...readDashboard(value),
    role_stats: records(member(value, "role_stats"), readRoleStat),
    raw_matchups: records(member(value, "raw_matchups"), readRawMatchup),
  };
}
