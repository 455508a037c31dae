import { useQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import type { CommandMap } from "../core/commands";
import { appStore } from "../stores/appStore";

export interface SeasonQueryOptions {
  region: string;
  puuid: string;
  matchCount?: number;
  isSeasonal?: boolean;
  enabled?: boolean;
}

/** The season selection as the commands take it: 0 ("current") is sent as null. */
export const seasonArg = (value: number) => (value === 0 ? null : value);

type SeasonCommand = "get_dashboard" | "get_analytics";

interface SeasonQuery<C extends SeasonCommand> {
  command: C;
  key: (
    region: string,
    puuid: string,
    count: number,
    year: number,
    split: number,
  ) => readonly unknown[];
  read: (answer: unknown) => CommandMap[C]["answer"];
  region: string;
  puuid: string;
  matchCount: number;
  isSeasonal: boolean;
  enabled: boolean;
  staleTime: number;
  gcTime: number;
}

// One account's season answer for the selected year and split; a seasonal query asks
// for every game of it (-1), whatever count was passed.
export function useSeasonQuery<C extends SeasonCommand>(query: SeasonQuery<C>) {
  const { command, key, read, region, puuid, matchCount, isSeasonal, enabled, staleTime, gcTime } =
    query;
  const year = appStore((state) => state.selectedYear);
  const split = appStore((state) => state.selectedSplit);
  const count = isSeasonal ? -1 : matchCount;
  return useQuery<CommandMap[C]["answer"]>({
    queryKey: key(region, puuid, count, year, split),
    queryFn: async () =>
      read(
        await callCommand(command, {
          region,
          puuid,
          matchCount: count,
          year: seasonArg(year),
          split: seasonArg(split),
        }),
      ),
    enabled: enabled && puuid !== "",
    staleTime,
    gcTime,
    refetchOnWindowFocus: false,
    refetchOnMount: false,
  });
}
