// Analytics answers of a few made-up accounts for the analytics and report flows, built from a
// seeded generator so each run draws the same seasons. Each account leans one way (a winning
// support with high vision, a feeding jungler without a solo league, a name full of markup),
// so different badges, insights and verdicts fire.
import type { MatchSummary } from "../src/core/records/matches";
import type {
  AnalyticsData,
  RawMatchup,
  RoleStat,
  TopChampionStats,
} from "../src/core/records/season";
import { CHAMPIONS } from "../fixtures/static-data/index.mjs";
import { peerAccount, peerAccounts, peerFile, peersScript } from "./harness/peers";
import type { ReplyRule } from "./harness/session";
import { withAccount, type Account } from "./harness/storage";

export interface AnalyticsAccount {
  slug: string;
  account: {
    puuid: string;
    game_name: string;
    tag_line: string;
    profile_icon_id: number;
    summoner_level: number;
  };
  answer: AnalyticsData;
  // The fake shell's script for the account's session.
  script: Record<string, ReplyRule>;
}

function generator(seed: number) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

interface Profile {
  slug: string;
  name: string;
  tag: string;
  seed: number;
  games: number;
  winChance: number;
  roles: string[];
  deaths: [number, number];
  solo: { tier: string; rank: string } | null;
  summary: Partial<AnalyticsData["ranked_summary"]>;
}

const PROFILES: Profile[] = [
  {
    slug: "vision-support",
    name: "Señor Ñandú",
    tag: "LAN",
    seed: 7,
    games: 60,
    winChance: 0.62,
    roles: ["UTILITY", "UTILITY", "UTILITY", "MIDDLE", "TOP", "BOTTOM"],
    deaths: [1, 6],
    solo: { tier: "PLATINUM", rank: "II" },
    summary: {
      avg_vision_efficiency: 78,
      avg_cs_per_min: 1.9,
      avg_kda: 4.8,
      avg_objective_participation: 74,
    },
  },
  {
    slug: "feeding-jungler",
    name: "Ирина",
    tag: "RU1",
    seed: 11,
    games: 24,
    winChance: 0.3,
    roles: ["JUNGLE", "JUNGLE", "JUNGLE", "TOP"],
    deaths: [8, 14],
    solo: null,
    summary: {
      avg_vision_efficiency: 22,
      avg_cs_per_min: 4.4,
      avg_kda: 1.4,
      avg_objective_participation: 25,
    },
  },
  {
    slug: "markup-name",
    name: `<b>Tom & "Jerry"</b>`,
    tag: "O'K",
    seed: 23,
    games: 5,
    winChance: 1,
    roles: ["MIDDLE"],
    deaths: [2, 4],
    solo: { tier: "MASTER", rank: "I" },
    summary: {
      avg_vision_efficiency: 45,
      avg_cs_per_min: 8.6,
      avg_kda: 3.4,
      avg_objective_participation: 55,
    },
  },
];

const NAMES = CHAMPIONS.map((entry) => ({ key: Number(entry[0]), name: String(entry[2]) }));

function build(profile: Profile, now: number): AnalyticsAccount {
  const random = generator(profile.seed);
  const pick = <T>(list: readonly T[]) => list[Math.floor(random() * list.length)];
  const between = (low: number, high: number) => Math.round(low + random() * (high - low));
  const champions = Array.from({ length: 7 }, () => pick(NAMES));
  const games: MatchSummary[] = [];
  let time = now - 2 * 3600_000;
  for (let index = 0; index < profile.games; index += 1) {
    const win = random() < profile.winChance;
    const role = pick(profile.roles);
    const duration = between(1150, 2300);
    const champion = champions[index % champions.length];
    games.push({
      id: `${profile.slug}-${index}`,
      win,
      timestamp: time,
      duration,
      champion_name: champion.name,
      kills: between(0, 12),
      deaths: between(profile.deaths[0], profile.deaths[1]),
      assists: between(2, 18),
      cs: role === "UTILITY" ? between(20, 60) : between(120, 280),
      gold: between(8000, 15000),
      total_damage_dealt_to_champions: between(8000, 35000),
      vision_score: role === "UTILITY" ? between(40, 80) : between(8, 30),
      score: Math.round(random() * 100) / 10,
      performance_rank: pick(["S", "A", "B", "C"]),
      role,
      items: [3020, 0, 6655, 3157, 0, 0, 3340],
    });
    // Sessions of a few games, then a quiet stretch.
    time -= index % 3 === 2 ? between(20, 60) * 3600_000 : between(35, 60) * 60_000;
  }
  const wins = games.filter((game) => game.win).length;
  const roleStats: RoleStat[] = [...new Set(profile.roles)].map((role) => {
    const inRole = games.filter((game) => game.role === role);
    return { role, wins: inRole.filter((game) => game.win).length, total: inRole.length };
  });
  const rawMatchups: RawMatchup[] = games
    .slice(0, Math.max(5, Math.floor(profile.games * 0.6)))
    .map((game, index) => {
      const total = between(1, 5);
      const matchWins = between(0, total);
      return {
        name: pick(NAMES).name,
        ...(index % 9 === 8 ? {} : { role: game.role }),
        total,
        wins: matchWins,
        win_rate: (matchWins / total) * 100,
        avg_kills: between(0, 10),
        avg_deaths: between(1, 9),
        avg_assists: between(1, 12),
        user_champion: game.champion_name,
      };
    });
  const top: TopChampionStats[] = champions.map((champion, index) => {
    const played = games.filter((game) => game.champion_name === champion.name);
    const won = played.filter((game) => game.win).length;
    return {
      champion_id: champion.key,
      champion_name: champion.name,
      games_played: played.length,
      wins: won,
      win_streak: index === 0 ? 3 : 0,
      win_rate: played.length ? (won / played.length) * 100 : 0,
      kda: 2 + random() * 3,
      kills: 6,
      deaths: 4,
      assists: 8,
      cs: 5 + random() * 3,
      damage: between(14000, 32000),
      play_rate: (played.length / games.length) * 100,
    };
  });
  const overall = (wins / games.length) * 100;
  const answer: AnalyticsData = {
    ranked_leagues: [
      ...(profile.solo
        ? [
            {
              queue_type: "RANKED_SOLO_5x5",
              ...profile.solo,
              league_points: 61,
              wins,
              losses: games.length - wins,
              win_rate: Math.round(overall * 10) / 10,
            },
          ]
        : []),
      {
        queue_type: "RANKED_FLEX_SR",
        tier: "GOLD",
        rank: "IV",
        league_points: 10,
        wins: 3,
        losses: 4,
        win_rate: 42.9,
      },
    ],
    ranked_summary: {
      total_ranked_games: games.length,
      overall_win_rate: overall,
      combat_rating: 48 + random() * 45,
      avg_kda: 3,
      avg_cs_per_min: 6.5,
      avg_gold_share: 21,
      avg_map_pressure: 55,
      avg_objective_participation: 50,
      avg_vision_efficiency: 50,
      benchmarks: {
        kda: 3.1,
        cs: 7.2,
        vision: 45,
        objectives: 55,
        gold: 21,
        pressure: profile.solo?.tier === "MASTER" ? 85 : 60,
      },
      ...profile.summary,
    },
    top_champions: top,
    recent_games: games,
    role_stats: roleStats,
    raw_matchups: rawMatchups,
  };
  return {
    slug: profile.slug,
    account: {
      puuid: `${profile.slug}-puuid`,
      game_name: profile.name,
      tag_line: profile.tag,
      profile_icon_id: 4568,
      summoner_level: 120,
    },
    answer,
    script: { get_analytics: { value: answer } },
  };
}

// The simulators' generated accounts (their current split), when the generated set is there:
// the demo account and one account of every other play profile.
const chosen = peerAccounts.filter(
  (peer, index) =>
    peer.slug === "vantrel-lan" ||
    (peer.profile !== "scripted" &&
      peerAccounts.findIndex((other) => other.profile === peer.profile) === index),
);
const generated: AnalyticsAccount[] = chosen.flatMap((peer) => {
  const answer = peerFile<AnalyticsData>(`${peer.slug}/analytics.json`);
  return answer
    ? [{ slug: peer.slug, account: peerAccount(peer.slug), answer, script: peersScript(peer.slug) }]
    : [];
});

const NOW = Date.now();
export const analyticsAccounts: AnalyticsAccount[] = [
  ...generated,
  ...PROFILES.map((profile) => build(profile, NOW)),
];
export const analyticsAccount = (slug: string) =>
  analyticsAccounts.find((entry) => entry.slug === slug)!;

// Session options whose analytics answer fails until the flow scripts the account's answer again.
export const failingAnalytics = (account: AnalyticsAccount) => ({
  storage: withAccount(account.account as Account),
  script: { ...account.script, get_analytics: { error: "boom" } },
  viewport: { width: 1440, height: 900 },
});
