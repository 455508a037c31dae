// Which rows a focus panel lists and what its bars measure. Pure: no React.
import type { CombatStats } from "../../../core/records/matches";
import { teamOf } from "./analysis";

export type Row = CombatStats["participants"][number];

const finiteOr0 = (value: number) => (Number.isFinite(value) ? value : 0);

/** A value's share of a total in percent, 0–100; a total of 0 or less counts as 1. */
export const share = (value: number, total: number) =>
  Math.min(100, Math.max(0, (finiteOr0(value) / (total > 0 ? total : 1)) * 100));

const byDamageDealt = (rows: readonly Row[]) =>
  [...rows].sort((a, b) => b.damageDealt - a.damageDealt);

export const teamRows = (stats: CombatStats, team: 100 | 200) =>
  byDamageDealt(stats.participants.filter((row) => teamOf(row.participantId) === team));

// A trade is read from the viewed player's side: "ally" is that player's team, whichever colour
// it played. Without a known player the blue team stands in.
export function tradeSides(
  stats: CombatStats,
  viewedTeam: 100 | 200 | null,
): { ally: Row[]; enemy: Row[] } {
  const ally = viewedTeam ?? 100;
  return { ally: teamRows(stats, ally), enemy: teamRows(stats, ally === 100 ? 200 : 100) };
}

export interface ImpactRow {
  participantId: number;
  value: number;
  percent: number;
}

// A key moment's impact: damage to objectives when anyone dealt some, else damage to
// champions. The number and the bar of a row show the same measure, the bar as the row's share
// of the moment's total of it.
export function impactRows(stats: CombatStats, team: 100 | 200): ImpactRow[] {
  const objectives = stats.participants.some((row) => row.damageToObjectives > 0);
  const measure = (row: Row) => finiteOr0(objectives ? row.damageToObjectives : row.damageDealt);
  const rowsTotal = stats.participants.reduce((sum, row) => sum + Math.max(0, measure(row)), 0);
  const total = Math.max(
    rowsTotal,
    finiteOr0(objectives ? stats.totalDamageToObjectives : stats.totalDamageDealt),
  );
  return stats.participants
    .filter((row) => teamOf(row.participantId) === team && measure(row) > 0)
    .map((row) => ({
      participantId: row.participantId,
      value: measure(row),
      percent: share(measure(row), total),
    }))
    .sort((a, b) => b.value - a.value);
}
