import { useEffect } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { callCommand, subscribeEvent } from "../core/bridge";
import { quietWhileHidden } from "../components/motion/pageShown";
import type { ChampSelectState } from "../core/records/live";
import { readChampSelectState } from "../views/live/liveRules";

export const CHAMP_SELECT_POLL_MS = 5000;
export const ENDED_REFRESH_DELAYS_MS = [0, 1500, 3500] as const;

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

// One backend call at a time, and at most one more waiting behind it that every later request
// shares. Each call looks players up and analyses them, so a burst of session events must not
// start one call per event; the waiting call still starts after the newest event.
export function singleFlight<T>(call: () => Promise<T>): () => Promise<T> {
  let running: Promise<T> | undefined;
  let queued: Promise<T> | undefined;
  const start = (): Promise<T> => {
    const current = call().finally(() => {
      if (running === current) running = undefined;
    });
    running = current;
    return current;
  };
  return () => {
    if (!running) return start();
    queued ??= running
      .then(
        () => undefined,
        () => undefined,
      )
      .then(() => {
        queued = undefined;
        return start();
      });
    return queued;
  };
}

const gates = new Map<string, () => Promise<ChampSelectState | null>>();

function gateFor(region: string) {
  let gate = gates.get(region);
  if (!gate) {
    gate = singleFlight(async () => readChampSelectState(await callCommand("get_champ_select", { region })));
    gates.set(region, gate);
  }
  return gate;
}

export function useChampSelect(region: string | null | undefined) {
  const queryClient = useQueryClient();
  const query = useQuery({
    queryKey: ["champ-select", region ?? null],
    queryFn: () => (region ? gateFor(region)() : Promise.resolve(null)),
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
    const refresh = () => void queryClient.invalidateQueries({ queryKey: ["champ-select", region] });
    const listen = <T,>(name: string, handler: (payload: T) => void) =>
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

  return query;
}
