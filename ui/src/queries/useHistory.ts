import { useInfiniteQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import { appStore } from "../stores/appStore";
import { readHistoryPage, type HistoryPageRecord } from "../core/records/history";
import { MINUTE } from "./staleTimes";
import { seasonArg } from "./seasonQuery";

export const historyKey = (region: string, puuid: string, year: number, split: number) =>
  ["history", region, puuid, year, split] as const;

const PAGE_SIZE = 10;

// The next `start`: the number of matches loaded while it is below the last page's total. A
// page that brings nothing ends the paging too, or the button would ask for the same start
// for ever.
export function nextStart(pages: readonly HistoryPageRecord[]): number | undefined {
  if (pages.length === 0) return 0;
  const last = pages[pages.length - 1];
  if (last.listed === 0) return undefined;
  const loaded = pages.reduce<number>((sum, page) => sum + page.listed, 0);
  return loaded < last.totalSoloGames ? loaded : undefined;
}

// The season's solo matches, ten at a time; 0 in the season selection means "current" and is
// sent as null. A page that is no record fails like a page that did not arrive.
export function useHistory(region: string, puuid: string, enabled = true) {
  const year = appStore((state) => state.selectedYear);
  const split = appStore((state) => state.selectedSplit);
  return useInfiniteQuery({
    queryKey: historyKey(region, puuid, year, split),
    queryFn: async ({ pageParam }) => {
      const page = readHistoryPage(
        await callCommand("get_history", {
          region,
          puuid,
          start: pageParam,
          count: PAGE_SIZE,
          year: seasonArg(year),
          split: seasonArg(split),
        }),
      );
      if (!page) throw new Error("the history page is no record");
      return page;
    },
    initialPageParam: 0,
    getNextPageParam: (_last: HistoryPageRecord, pages: HistoryPageRecord[]) => nextStart(pages),
    staleTime: 5 * MINUTE,
    enabled: enabled && puuid !== "",
  });
}
