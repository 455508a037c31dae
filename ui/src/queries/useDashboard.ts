import { readDashboard } from "../core/records/season";
import { MINUTE } from "./staleTimes";
import { useSeasonQuery, type SeasonQueryOptions } from "./seasonQuery";

export type DashboardOptions = SeasonQueryOptions;

export function dashboardKey(
  region: string,
  puuid: string,
  count: number,
  year: number,
  split: number,
) {
  return ["dashboard", region, puuid, count, year, split] as const;
}

// The season's dashboard answer of one account; shared by the home and champions views.
export function useDashboard({
  region,
  puuid,
  matchCount = 20,
  isSeasonal = false,
  enabled = true,
}: DashboardOptions) {
  return useSeasonQuery<"get_dashboard">({
    command: "get_dashboard",
    read: readDashboard,
    key: dashboardKey,
    region,
    puuid,
    matchCount,
    isSeasonal,
    enabled,
    staleTime: 10 * MINUTE,
    gcTime: 30 * MINUTE,
  });
}
