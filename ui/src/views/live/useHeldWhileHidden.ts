import { useState } from "react";
import { usePageShown } from "../../components/motion/pageShown";

/** `value`, except while the page is hidden (its window minimized, or covered by the game): then
 *  the value it had when the page was last shown, until it is shown again. The answers keep
 *  coming meanwhile; only the screen nobody sees is not redrawn for each of them. */
export function useHeldWhileHidden<T>(value: T): T {
  const shown = usePageShown();
  const [held, setHeld] = useState(value);
  if (shown && held !== value) setHeld(value);
  return shown ? value : held;
}
