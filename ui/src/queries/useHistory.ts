import { useInfiniteQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import { appStore } from "../stores/appStore";
import { nextStart, PAGE_SIZE } from "../views/history/historyRules";

const STALE_MS = 300_000;

// The season's solo matches, ten at a time; 0 in the season selection means "current" and is
// sent as null.
export function useHistory(region: string, puuid: string, enabled = true) {
  const year = appStore((state) => state.selectedYear);
  const split = appStore((state) => state.selectedSplit);
  return useInfiniteQuery({
    queryKey: ["history", region, puuid, year, split],
    queryFn: ({ pageParam }) =>
      callCommand("get_history", {
        region,
        puuid,
        start: pageParam,
        count: PAGE_SIZE,
        year: year === 0 ? null : year,
        split: split === 0 ? null : split,
      }) as Promise<unknown>,
    initialPageParam: 0,
    getNextPageParam: (_last: unknown, pages: unknown[]) => nextStart(pages),
    staleTime: STALE_MS,
    enabled: enabled && puuid !== "",
  });
}
