import { useQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import { readMatchTimeline } from "../core/records/timeline";
import { HOUR } from "./staleTimes";

export const matchTimelineKey = (region: string, matchId: string) =>
  ["matchTimeline", region, matchId] as const;

// No "keep previous data": another match's timeline under this match would map ids to the
// wrong champions. An answer that is no record fails like one that did not arrive.
export function useMatchTimeline(region: string, matchId: string, active: boolean) {
  return useQuery({
    queryKey: matchTimelineKey(region, matchId),
    queryFn: async () => {
      const timeline = readMatchTimeline(
        await callCommand("get_match_timeline", { region, matchId }),
      );
      if (!timeline) throw new Error("the match timeline is no record");
      return timeline;
    },
    staleTime: HOUR,
    enabled: active && matchId !== "",
  });
}
