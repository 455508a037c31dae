import { useQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";

const HOUR_MS = 3_600_000;

// No "keep previous data": another match's timeline under this match would map ids to the
// wrong champions.
export function useMatchTimeline(region: string, matchId: string, active: boolean) {
  return useQuery({
    queryKey: ["matchTimeline", region, matchId],
    queryFn: () => callCommand("get_match_timeline", { region, matchId }) as Promise<unknown>,
    staleTime: HOUR_MS,
    enabled: active && matchId !== "",
  });
}
