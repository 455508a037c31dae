import { readAnalytics } from "../core/records/season";
import { MINUTE } from "./staleTimes";
import { useSeasonQuery, type SeasonQueryOptions } from "./seasonQuery";

export type AnalyticsOptions = SeasonQueryOptions;

export const analyticsKey = (
  region: string,
  puuid: string,
  count: number,
  year: number,
  split: number,
) => ["analytics", region, puuid, count, year, split] as const;

// The season's analytics answer of one account; the analytics view and the joke report share
// its cache entry.
export function useAnalytics({
  region,
  puuid,
  matchCount = -1,
  isSeasonal = true,
  enabled = true,
}: AnalyticsOptions) {
  return useSeasonQuery<"get_analytics">({
    command: "get_analytics",
    read: readAnalytics,
    key: analyticsKey,
    region,
    puuid,
    matchCount,
    isSeasonal,
    enabled,
    staleTime: 15 * MINUTE,
    gcTime: 60 * MINUTE,
  });
}
