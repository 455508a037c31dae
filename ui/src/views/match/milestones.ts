import { localParticipant, type Match, type Participant } from "../../core/records/matchRecord";
import { fixedOrDash, perMinute, thousands } from "../../components/matchFormats";

export type MilestoneType = "kill" | "streak" | "objective" | "defense" | "suicide" | "info";
export type MilestoneTone =
  "red" | "yellow" | "orange" | "blue" | "deepOrange" | "emerald" | "purple" | "white" | "muted";

export interface Milestone {
  type: MilestoneType;
  /** Translation key prefix under modals.matchDetail.events. */
  key:
    | "firstBlood"
    | "pentaKill"
    | "quadraKill"
    | "tripleKill"
    | "streak"
    | "firstTower"
    | "perfectGame"
    | "aggressive"
    | "consistent";
  tone: MilestoneTone;
  count?: number;
}

// The local player's notable moments, in display order; none without a local player.
export function buildMilestones(match: Match): Milestone[] {
  const player = localParticipant(match);
  if (!player) return [];
  const found: Milestone[] = [];
  if (player.firstBloodKill) found.push({ type: "kill", key: "firstBlood", tone: "red" });
  if (player.pentaKills > 0) found.push({ type: "kill", key: "pentaKill", tone: "yellow" });
  else if (player.quadraKills > 0) found.push({ type: "kill", key: "quadraKill", tone: "orange" });
  else if (player.tripleKills > 0) found.push({ type: "kill", key: "tripleKill", tone: "blue" });
  if (player.largestKillingStreak >= 5)
    found.push({
      type: "streak",
      key: "streak",
      tone: "deepOrange",
      count: player.largestKillingStreak,
    });
  if (player.firstTowerKill) found.push({ type: "objective", key: "firstTower", tone: "emerald" });
  if (player.deaths === 0 && match.win)
    found.push({ type: "defense", key: "perfectGame", tone: "purple" });
  if (player.deaths >= 5 && !match.win)
    found.push({ type: "suicide", key: "aggressive", tone: "white" });
  if (found.length === 0) found.push({ type: "info", key: "consistent", tone: "muted" });
  return found;
}

export interface SideTotals {
  kills: number;
  deaths: number;
  assists: number;
}

export function sideTotals(players: readonly Participant[]): SideTotals {
  return players.reduce(
    (sum, p) => ({
      kills: sum.kills + p.kills,
      deaths: sum.deaths + p.deaths,
      assists: sum.assists + p.assists,
    }),
    { kills: 0, deaths: 0, assists: 0 },
  );
}

export interface DetailFigures {
  kdaRatio: string;
  csPerMinute: string;
  gold: string;
}

// The stat tiles: a KDA that counts 0 deaths as 1, and "—" for farm in a game without length.
export function detailFigures(match: Match): DetailFigures {
  return {
    kdaRatio: ((match.kills + match.assists) / Math.max(1, match.deaths)).toFixed(2),
    csPerMinute: fixedOrDash(perMinute(match.cs, match.duration), 1),
    gold: thousands(match.gold),
  };
}
