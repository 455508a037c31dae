import { useQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import { HOUR } from "./staleTimes";

export const matchTimelineKey = (region: string, matchId: string) => ["matchTimeline", region, matchId] as const;

// No "keep previous data": another match's timeline under this match would map ids to the
// wrong champions.
export function useMatchTimeline(region: string, matchId: string, active: boolean) {
  return useQuery({
    queryKey: matchTimelineKey(region, matchId),
    queryFn: () => callCommand("get_match_timeline", { region, matchId }),
    staleTime: HOUR,
    enabled: active && matchId !== "",
  });
}
