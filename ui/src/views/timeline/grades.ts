import type { Match, Participant } from "../../core/records/matchRecord";
import { perMinute } from "../../components/matchFormats";

// The summary card's four figures and their letters.

export type Grade = "S" | "A" | "B" | "C" | "D";
export type SummaryMetric = "participation" | "goldPerMin" | "damagePerMin" | "vision";

const GRADE_THRESHOLDS: Readonly<Record<SummaryMetric, readonly [number, number, number, number]>> =
  {
    participation: [70, 55, 40, 25],
    goldPerMin: [450, 380, 320, 260],
    damagePerMin: [700, 550, 400, 250],
    vision: [40, 25, 15, 8],
  };

const LETTERS: readonly Grade[] = ["S", "A", "B", "C"];

/** The letter of a figure; a figure that could not be computed has none. */
export function gradeOf(metric: SummaryMetric, value: number | null): Grade | null {
  if (value === null || !Number.isFinite(value)) return null;
  const thresholds = GRADE_THRESHOLDS[metric];
  for (let i = 0; i < thresholds.length; i++) if (value >= thresholds[i]) return LETTERS[i];
  return "D";
}

export interface SummaryFigure {
  metric: SummaryMetric;
  /** Null when the game has no length: shown as "—" with no letter. */
  value: number | null;
  grade: Grade | null;
}

export function summaryFigures(player: Participant, match: Match): SummaryFigure[] {
  const team = match.enemies.includes(player) ? match.enemies : match.allies;
  const teamKills = team.reduce((sum, p) => sum + p.kills, 0) || 1;
  const rounded = (value: number | null) => (value === null ? null : Math.round(value));
  const values: Record<SummaryMetric, number | null> = {
    participation: Math.round(((player.kills + player.assists) / teamKills) * 100),
    goldPerMin: rounded(perMinute(player.goldEarned, match.duration)),
    damagePerMin: rounded(perMinute(player.damage, match.duration)),
    vision: player.visionScore,
  };
  return (Object.keys(GRADE_THRESHOLDS) as SummaryMetric[]).map((metric) => ({
    metric,
    value: values[metric],
    grade: gradeOf(metric, values[metric]),
  }));
}
