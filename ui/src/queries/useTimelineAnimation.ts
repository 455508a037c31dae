import { useQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import { readTimelineAnimation } from "../core/records/timeline";
import { HOUR } from "./staleTimes";

export const timelineAnimationKey = (region: string, matchId: string) =>
  ["timelineAnimation", region, matchId] as const;

// Positions and respawn times for the replay. While it is pending or after it fails, the
// replay falls back to the timeline's own movement, so nothing waits on it.
export function useTimelineAnimation(region: string, matchId: string) {
  return useQuery({
    queryKey: timelineAnimationKey(region, matchId),
    queryFn: async () => {
      const animation = readTimelineAnimation(
        await callCommand("get_timeline_animation", { region, matchId }),
      );
      if (!animation) throw new Error("the timeline animation is no record");
      return animation;
    },
    staleTime: HOUR,
    enabled: matchId !== "",
  });
}
