import { useQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import type { InGameData } from "../core/records/live";
import { quietWhileHidden, usePageShown } from "../components/motion/pageShown";
import { readInGameData } from "../core/records/live";

export const inGameKey = (region: string | null | undefined) =>
  ["in-game", region ?? null] as const;

const IN_GAME_POLL_WITH_DATA_MS = 2000;
const IN_GAME_POLL_WITHOUT_DATA_MS = 5000;

// A failed call means no game is running (or its live interface is not up yet): it counts as
// no data, so the query never holds an error and never retries sooner than its next poll.
async function fetchInGameData(region: string | null | undefined): Promise<InGameData | null> {
  if (!region) return null;
  try {
    return readInGameData(await callCommand("get_in_game_data", { region }));
  } catch {
    return null;
  }
}

export function useInGameData(region: string | null | undefined) {
  // Hidden, the page keeps the answers without drawing them; shown again, it draws the newest.
  usePageShown();
  return useQuery({
    queryKey: inGameKey(region),
    queryFn: () => fetchInGameData(region),
    enabled: Boolean(region),
    refetchInterval: (query) =>
      query.state.data ? IN_GAME_POLL_WITH_DATA_MS : IN_GAME_POLL_WITHOUT_DATA_MS,
    refetchIntervalInBackground: true,
    staleTime: 0,
    retry: false,
    // Every answer differs from the one before (the clock, the ward scores), so keeping the
    // unchanged parts of the previous one would walk the whole answer every two seconds for
    // little: the cards and feed rows compare what they show instead.
    structuralSharing: false,
    notifyOnChangeProps: quietWhileHidden,
  });
}
