// Matchup and role records of the analytics answer: merging repeated opponents, the best and
// worst per role, the mastery modal's table and the specialization list.
import type { RawMatchup, RoleStat } from "../../core/records/season";
import type { ChampionsDocument, ChampionRecord } from "../../static-data/types";
import { championAssetId } from "../../static-data/assetIds";
import { ownEntry } from "../../static-data/documents";
import { displayRole, isPlayedRole } from "../../static-data/roles";
import { finite, textOrNumber } from "../../core/records/read";

const UNKNOWN_ROLE = "UNKNOWN";

// The answer's record after cleanMatchup: same members, every one checked.
export type Matchup = RawMatchup;

export interface RoleMatchups {
  best: Matchup[];
  worst: Matchup[];
}

// A copy with every member checked, so nothing later meets NaN or a non-text name.
function cleanMatchup(entry: Partial<RawMatchup>): Matchup {
  const role = typeof entry.role === "string" && entry.role !== "" ? entry.role : undefined;
  return {
    name: textOrNumber(entry.name),
    ...(role !== undefined ? { role } : {}),
    total: finite(entry.total),
    wins: finite(entry.wins),
    win_rate: finite(entry.win_rate),
    avg_kills: finite(entry.avg_kills),
    avg_deaths: finite(entry.avg_deaths),
    avg_assists: finite(entry.avg_assists),
    user_champion: textOrNumber(entry.user_champion),
  };
}

// The raw record, checked but not merged (the mastery modal lists it as it is).
export function cleanMatchups(raw: readonly Partial<RawMatchup>[] | null | undefined): Matchup[] {
  return Array.isArray(raw)
    ? raw.filter((entry) => entry && typeof entry === "object").map(cleanMatchup)
    : [];
}

export const matchupRole = (matchup: { role?: unknown }) =>
  typeof matchup.role === "string" && matchup.role !== "" ? matchup.role : UNKNOWN_ROLE;

// Entries of one opponent and role folded into one, in order of first appearance. The key is
// the pair itself, so "A-B"+"C" and "A"+"B-C" stay apart; the answer is never modified.
export function mergeMatchups(raw: readonly Partial<RawMatchup>[] | null | undefined): Matchup[] {
  if (!Array.isArray(raw)) return [];
  const byName = new Map<string, Map<string, Matchup>>();
  const merged: Matchup[] = [];
  for (const item of raw) {
    if (!item || typeof item !== "object") continue;
    const entry = cleanMatchup(item);
    const roleKey = entry.role ?? "\u0000none";
    let roles = byName.get(entry.name);
    if (!roles) {
      roles = new Map();
      byName.set(entry.name, roles);
    }
    const stored = roles.get(roleKey);
    if (!stored) {
      roles.set(roleKey, entry);
      merged.push(entry);
      continue;
    }
    const n = stored.total + entry.total;
    if (n > 0) {
      const weighted = (a: number, b: number) => (a * stored.total + b * entry.total) / n;
      stored.avg_kills = weighted(stored.avg_kills, entry.avg_kills);
      stored.avg_deaths = weighted(stored.avg_deaths, entry.avg_deaths);
      stored.avg_assists = weighted(stored.avg_assists, entry.avg_assists);
    }
    stored.total = n;
    stored.wins += entry.wins;
    stored.win_rate = n > 0 ? (stored.wins / n) * 100 : 0;
  }
  return merged;
}

// Best (≥ 50 %) and worst (< 50 %) three per role; groups of more than ten only count
// opponents met at least twice, unless none was.
export function matchupsByRole(merged: readonly Matchup[]): Map<string, RoleMatchups> {
  const groups = new Map<string, Matchup[]>();
  for (const matchup of merged) {
    const role = matchupRole(matchup);
    const group = groups.get(role);
    if (group) group.push(matchup);
    else groups.set(role, [matchup]);
  }
  const result = new Map<string, RoleMatchups>();
  for (const [role, group] of groups) {
    const minimum = group.length > 10 ? 2 : 1;
    const qualified = group.filter((matchup) => matchup.total >= minimum);
    const candidates = qualified.length > 0 ? qualified : group;
    const best = candidates
      .filter((matchup) => matchup.win_rate >= 50)
      .sort((a, b) => b.win_rate - a.win_rate || b.total - a.total)
      .slice(0, 3);
    const worst = candidates
      .filter((matchup) => matchup.win_rate < 50)
      .sort((a, b) => a.win_rate - b.win_rate || b.total - a.total)
      .slice(0, 3);
    result.set(role, { best, worst });
  }
  return result;
}

export const sortedRoleKeys = (groups: ReadonlyMap<string, unknown>) =>
  [...groups.keys()].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));

// Roles whose best or worst hold a name containing the search text, ignoring case.
export function searchRoleMatchups(
  groups: ReadonlyMap<string, RoleMatchups>,
  search: string,
): [string, RoleMatchups][] {
  const term = search.trim().toLowerCase();
  const entries = sortedRoleKeys(groups).map(
    (role) => [role, groups.get(role)!] as [string, RoleMatchups],
  );
  if (term === "") return entries;
  const keep = (matchup: Matchup) => matchup.name.toLowerCase().includes(term);
  return entries
    .map(
      ([role, group]) =>
        [role, { best: group.best.filter(keep), worst: group.worst.filter(keep) }] as [
          string,
          RoleMatchups,
        ],
    )
    .filter(([, group]) => group.best.length > 0 || group.worst.length > 0);
}

export type RoleModalSort = "games" | "winRate";

export function roleModalMatchups(
  merged: readonly Matchup[],
  role: string,
  sort: RoleModalSort,
): Matchup[] {
  const list = merged.filter((matchup) => matchupRole(matchup) === role);
  return sort === "games"
    ? list.sort((a, b) => b.total - a.total || b.win_rate - a.win_rate)
    : list.sort((a, b) => b.win_rate - a.win_rate || b.total - a.total);
}

// --- Mastery modal's matchup table.

export type TableColumn = "games" | "winRate";
export interface TableSort {
  column: TableColumn;
  direction: "desc" | "asc";
}

export const INITIAL_TABLE_SORT: TableSort = { column: "games", direction: "desc" };

export function nextTableSort(current: TableSort, column: TableColumn): TableSort {
  if (current.column !== column) return { column, direction: "desc" };
  return { column, direction: current.direction === "desc" ? "asc" : "desc" };
}

export function tableRoles(rows: readonly Matchup[]): string[] {
  const roles = [...new Set(rows.map(matchupRole))].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  return ["ALL", ...roles];
}

// Equal values keep their order (Array.prototype.sort is stable).
export function sortMatchupTable(
  rows: readonly Matchup[],
  role: string,
  sort: TableSort,
): Matchup[] {
  const field = sort.column === "games" ? "total" : "win_rate";
  const sign = sort.direction === "desc" ? -1 : 1;
  return rows
    .filter((row) => role === "ALL" || matchupRole(row) === role)
    .sort((a, b) => sign * (a[field] - b[field]));
}

const TABLE_ROLE_LABELS = new Map([
  ["MIDDLE", "MID"],
  ["UTILITY", "SUPPORT"],
  ["BOTTOM", "ADC"],
  ["JUNGLE", "JNG"],
]);
export const tableRoleLabel = (role: string) => TABLE_ROLE_LABELS.get(role) ?? role;

export type WinRateTone = "strong" | "good" | "muted" | "bad";
export function tableWinRateTone(winRate: number): WinRateTone {
  if (winRate >= 55) return "strong";
  if (winRate >= 50) return "good";
  if (winRate >= 45) return "muted";
  return "bad";
}

export function matchupKda(matchup: Matchup): number {
  return (matchup.avg_kills + matchup.avg_assists) / Math.max(1, matchup.avg_deaths);
}

// --- Champion lookups over the static champion document.

// The backend names champions by their English display name ("Nunu & Willump"), the static
// data by an id ("Nunu") and a localised name ("Nunu y Willump"): the id is the one join
// that holds in every language; the localised name is only the last resort.
export function findChampionByName(
  document: ChampionsDocument | null | undefined,
  name: string,
): ChampionRecord | undefined {
  if (!document || !name) return undefined;
  const byId = ownEntry(document, championAssetId(name));
  if (byId) return byId;
  const wanted = name.toLowerCase();
  const records = Object.values(document);
  return (
    records.find(
      (champion) => typeof champion?.id === "string" && champion.id.toLowerCase() === wanted,
    ) ??
    records.find(
      (champion) => typeof champion?.name === "string" && champion.name.toLowerCase() === wanted,
    )
  );
}

// The matchups the player fought on one champion, whatever language the record is named in.
export function matchupsPlayedAs(
  rows: readonly Matchup[],
  champion: ChampionRecord | undefined,
): Matchup[] {
  if (!champion || typeof champion.id !== "string") return [];
  const id = champion.id.toLowerCase();
  return rows.filter((row) => championAssetId(row.user_champion).toLowerCase() === id);
}

// --- Specialization by role.

export interface RoleEntry {
  role: string;
  name: string;
  wins: number;
  total: number;
  winRate: number;
}

export function roleEntries(stats: readonly Partial<RoleStat>[] | null | undefined): RoleEntry[] {
  if (!Array.isArray(stats)) return [];
  return stats
    .filter((stat) => stat && typeof stat === "object" && isPlayedRole(stat.role))
    .map((stat) => {
      const role = textOrNumber(stat.role);
      const wins = finite(stat.wins);
      const total = finite(stat.total);
      return {
        role,
        name: displayRole(role),
        wins,
        total,
        winRate: total > 0 ? (wins / total) * 100 : 0,
      };
    })
    .sort((a, b) => b.total - a.total);
}

export type SpecializationTone = "good" | "even" | "bad";
export function specializationTone(winRate: number): SpecializationTone {
  if (winRate >= 55) return "good";
  if (winRate >= 45) return "even";
  return "bad";
}

const RING_COLOURS = ["#C89B3C", "#3b82f6", "#8b5cf6", "#ec4899", "#f43f5e"] as const;
export const ringColour = (index: number) => RING_COLOURS[index % RING_COLOURS.length];
