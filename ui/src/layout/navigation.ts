// Game-client phases that open the live view.
export const LIVE_PHASES: ReadonlySet<string> = new Set([
  "ChampSelect",
  "InProgress",
  "GameStart",
  "Reconnect",
]);

export const opensLiveView = (phase: unknown) =>
  typeof phase === "string" && LIVE_PHASES.has(phase);

// Navigation state of a move to the live view that the program made by itself on a phase.
export const PHASE_NAVIGATION_STATE = Object.freeze({ byPhase: true });

export const openedByPhase = (state: unknown) =>
  typeof state === "object" && state !== null && (state as { byPhase?: unknown }).byPhase === true;

// The phase a champion-select answer stands for, as the phase event would name it: asked once
// when the client's event socket connects, since a phase that began before then sends no event.
export function phaseOfAnswer(answer: unknown): "ChampSelect" | "InProgress" | null {
  if (typeof answer !== "object" || answer === null) return null;
  const flag = (key: string) =>
    Object.hasOwn(answer, key) && (answer as Record<string, unknown>)[key] === true;
  if (flag("is_in_game")) return "InProgress";
  if (flag("is_active")) return "ChampSelect";
  return null;
}
