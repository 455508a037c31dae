import { useInfiniteQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import { appStore } from "../stores/appStore";
import { finite, list, member } from "../core/records/read";
import { MINUTE } from "./staleTimes";

export const historyKey = (region: string, puuid: string, year: number, split: number) =>
  ["history", region, puuid, year, split] as const;

export const PAGE_SIZE = 10;

const pageSize = (page: unknown) => list(member(page, "solo_matches")).length;

// The next `start`: the number of matches loaded while it is below the last page's total. A
// page that brings nothing ends the paging too, or the button would ask for the same start
// for ever.
export function nextStart(pages: readonly unknown[]): number | undefined {
  if (pages.length === 0) return 0;
  const last = pages[pages.length - 1];
  if (pageSize(last) === 0) return undefined;
  const loaded = pages.reduce<number>((sum, page) => sum + pageSize(page), 0);
  const total = finite(member(last, "total_solo_games"));
  return loaded < total ? loaded : undefined;
}

// The season's solo matches, ten at a time; 0 in the season selection means "current" and is
// sent as null.
export function useHistory(region: string, puuid: string, enabled = true) {
  const year = appStore((state) => state.selectedYear);
  const split = appStore((state) => state.selectedSplit);
  return useInfiniteQuery({
    queryKey: historyKey(region, puuid, year, split),
    queryFn: ({ pageParam }) =>
      callCommand("get_history", {
        region,
        puuid,
        start: pageParam,
        count: PAGE_SIZE,
        year: year === 0 ? null : year,
        split: split === 0 ? null : split,
      }),
    initialPageParam: 0,
    getNextPageParam: (_last: unknown, pages: unknown[]) => nextStart(pages),
    staleTime: 5 * MINUTE,
    enabled: enabled && puuid !== "",
  });
}
