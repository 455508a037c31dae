import { useEffect, useState } from "react";
import { useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { subscribeEvent } from "../core/bridge";
import { quietWhileHidden } from "../components/motion/pageShown";
import { readChampSelectState } from "../core/records/live";
import { champSelectGate } from "./champSelectGate";

export const champSelectKey = (region: string | null | undefined) =>
  ["champ-select", region ?? null] as const;

/** Asks the champion-select answer again now, rather than at the next poll. */
export const invalidateChampSelect = (
  queryClient: QueryClient,
  region: string | null | undefined,
) => queryClient.invalidateQueries({ queryKey: champSelectKey(region) });

const CHAMP_SELECT_POLL_MS = 5000;
const ENDED_REFRESH_DELAYS_MS = [0, 1500, 3500] as const;

// Gameflow phases after which the champion-select answer is asked for again.
const REFRESH_PHASES: ReadonlySet<string> = new Set([
  "ChampSelect",
  "GameStart",
  "InProgress",
  "WaitingForStats",
  "EndOfGame",
  "None",
  "Lobby",
]);

export function useChampSelect(region: string | null | undefined) {
  const queryClient = useQueryClient();
  // Whether the game client's event socket last said it was gone; until it says anything, unknown.
  const [clientGone, setClientGone] = useState(false);
  const query = useQuery({
    queryKey: champSelectKey(region),
    queryFn: async () => (region ? readChampSelectState(await champSelectGate(region)()) : null),
    enabled: Boolean(region),
    refetchInterval: CHAMP_SELECT_POLL_MS,
    refetchIntervalInBackground: true,
    staleTime: 0,
    gcTime: 0,
    notifyOnChangeProps: quietWhileHidden,
  });

  useEffect(() => {
    if (!region) return;
    let mounted = true;
    const stops: (() => void)[] = [];
    const timers = new Set<number>();
    const refresh = () => void invalidateChampSelect(queryClient, region);
    const listen = <T>(name: string, handler: (payload: T) => void) =>
      subscribeEvent<T>(name, ({ payload }) => {
        if (mounted) handler(payload);
      }).then(
        (stop) => (mounted ? stops.push(stop) : stop()),
        (error: unknown) => console.error(`Could not subscribe to ${name}:`, error),
      );
    void listen<unknown>("lcu:gameflow-phase", (phase) => {
      if (typeof phase === "string" && REFRESH_PHASES.has(phase)) refresh();
    });
    void listen<unknown>("lcu:champ-select-session", refresh);
    // A client that went away ends its select: ask at once rather than at the next poll.
    void listen<unknown>("lcu:connection", (state) => {
      if (state !== "connected" && state !== "disconnected") return;
      setClientGone(state === "disconnected");
      if (state === "disconnected") refresh();
    });
    void listen<unknown>("lcu:champ-select-ended", () => {
      for (const delay of ENDED_REFRESH_DELAYS_MS) {
        if (delay === 0) {
          refresh();
          continue;
        }
        const timer = window.setTimeout(() => {
          timers.delete(timer);
          refresh();
        }, delay);
        timers.add(timer);
      }
    });
    return () => {
      mounted = false;
      for (const stop of stops) stop();
      for (const timer of timers) window.clearTimeout(timer);
    };
  }, [region, queryClient]);

  return { query, clientGone };
}
