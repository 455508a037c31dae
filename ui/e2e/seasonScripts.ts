// Small season answers for the home and champions flows, shaped like the backend's.
const DAY = 86_400_000;

export interface SeasonAccount {
  puuid: string;
  game_name: string;
  tag_line: string;
  profile_icon_id: number;
  summoner_level: number;
}

export const smurf: SeasonAccount = {
  puuid: "smurf-puuid",
  game_name: "Zoë Ångström",
  tag_line: "EUW",
  profile_icon_id: 29,
  summoner_level: 31,
};

const champions = [
  [266, "Aatrox"],
  [103, "Ahri"],
  [84, "Akali"],
  [12, "Alistar"],
  [32, "Amumu"],
  [34, "Anivia"],
  [1, "Annie"],
  [22, "Ashe"],
  [53, "Blitzcrank"],
  [63, "Brand"],
  [51, "Caitlyn"],
  [69, "Cassiopeia"],
] as const;

export function topChampion(index: number, games: number, winRate: number, streak = 0) {
  const [id, name] = champions[index % champions.length];
  const wins = Math.round((games * winRate) / 100);
  return {
    champion_id: id,
    champion_name: name,
    games_played: games,
    wins,
    win_rate: winRate,
    win_streak: streak,
    kda: 3.25,
    kills: 6.5,
    deaths: 4,
    assists: 6.5,
    cs: 7.1,
  };
}

export function recentGame(index: number, win: boolean, now = Date.now()) {
  return {
    id: `LA1_${1000 + index}`,
    win,
    timestamp: now - (index + 1) * DAY * 0.3,
    duration: 1800,
    champion_name: champions[index % champions.length][1],
    kills: 5 + (index % 4),
    deaths: 3,
    assists: 7,
    cs: 180,
    gold: 12000,
    total_damage_dealt_to_champions: 22000,
    vision_score: 25,
    score: 7.4,
    performance_rank: ["S+", "A", "B", "C", "N/A"][index % 5],
    role: "MIDDLE",
    items: [3020, 0, 3089, 3157, 0, 3135, 3340],
    spells: ["SummonerFlash", "SummonerDot"],
    runes: [
      "perk-images/Styles/Domination/Electrocute/Electrocute.png",
      "perk-images/Styles/Sorcery/Transcendence/Transcendence.png",
    ],
    participants: { allies: [{ is_local: true, individual_position: "MIDDLE" }], enemies: [] },
  };
}

export function rankedSummary(games: number, overrides: Record<string, unknown> = {}) {
  return {
    total_ranked_games: games,
    overall_win_rate: 62,
    combat_rating: 91.5,
    avg_kda: 4.8,
    avg_cs_per_min: 8.2,
    avg_gold_share: 27.5,
    avg_map_pressure: 72,
    avg_objective_participation: 66,
    avg_vision_efficiency: 55,
    benchmarks: { kda: 3.1, cs: 7, vision: 60, objectives: 55, gold: 25, pressure: 65 },
    benchmark_percentiles: {
      kda: { p40: 2.6, p60: 3.1, p75: 3.6 },
      cs: { p40: 6.3, p60: 7, p75: 7.7 },
      vision: { p40: 54, p60: 60, p75: 66 },
      objectives: { p40: 49.5, p60: 55, p75: 60.5 },
      gold: { p40: 22.5, p60: 25, p75: 27.5 },
      pressure: { p40: 58.5, p60: 65, p75: 71.5 },
    },
    baseline_personal: { kda: 4, cs: 7.5, vision: 50, objectives: 60, gold: 26, pressure: 70 },
    ...overrides,
  };
}

export function solo(tier: string, rank = "II", winRate = 58.2) {
  return {
    queue_type: "RANKED_SOLO_5x5",
    tier,
    rank,
    league_points: 64,
    wins: 71,
    losses: 51,
    win_rate: winRate,
  };
}

export function dashboard({
  games = 20,
  tops = 4,
  leagues = [solo("DIAMOND")] as unknown[],
  summary = rankedSummary(games) as Record<string, unknown> | null,
} = {}) {
  return {
    ranked_leagues: leagues,
    ranked_summary: summary,
    top_champions: Array.from({ length: tops }, (_, index) =>
      topChampion(index, 20 - index, 70 - index * 6, index === 0 ? 4 : 0),
    ),
    recent_games: Array.from({ length: games }, (_, index) => recentGame(index, index % 3 !== 2)),
  };
}
