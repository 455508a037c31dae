import { useState, useSyncExternalStore } from "react";

const subscribeVisibility = (onChange: () => void) => {
  document.addEventListener("visibilitychange", onChange);
  return () => document.removeEventListener("visibilitychange", onChange);
};
const isShown = () => document.visibilityState !== "hidden";

/** `value`, except while the page is hidden (its window minimized, or covered by the game): then
 *  the value it had when the page was last shown, until it is shown again. The answers keep
 *  coming meanwhile; only the screen nobody sees is not redrawn for each of them. */
export function useHeldWhileHidden<T>(value: T): T {
  const shown = useSyncExternalStore(subscribeVisibility, isShown, () => true);
  const [held, setHeld] = useState(value);
  if (shown && held !== value) setHeld(value);
  return shown ? value : held;
}
