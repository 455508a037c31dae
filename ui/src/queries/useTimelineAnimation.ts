import { useQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";

const HOUR_MS = 3_600_000;

// Positions and respawn times for the replay. While it is pending or after it fails, the
// replay falls back to the timeline's own movement, so nothing waits on it.
export function useTimelineAnimation(region: string, matchId: string) {
  return useQuery({
    queryKey: ["timelineAnimation", region, matchId],
    queryFn: () => callCommand("get_timeline_animation", { region, matchId }) as Promise<unknown>,
    staleTime: HOUR_MS,
    enabled: matchId !== "",
  });
}
