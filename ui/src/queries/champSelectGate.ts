import { callCommand } from "../core/bridge";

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

const gates = new Map<string, () => Promise<unknown>>();

/**
 * The region's champion-select answer, as sent, through its one gate: the live view's polls and
 * the frame's look at the phase share it. Small and free of the view's rules, so the frame can
 * hold it.
 */
export function champSelectGate(region: string): () => Promise<unknown> {
  let gate = gates.get(region);
  if (!gate) {
    gate = singleFlight(() => callCommand("get_champ_select", { region }));
    gates.set(region, gate);
  }
  return gate;
}
