import { useSyncExternalStore } from "react";

const subscribe = (onChange: () => void) => {
  document.addEventListener("visibilitychange", onChange);
  return () => document.removeEventListener("visibilitychange", onChange);
};
const isShown = () => document.visibilityState !== "hidden";

/** Whether the page is shown: false while its window is minimized, hidden, or covered by the
 *  game (the shell then takes the web view off the screen). */
export function usePageShown(): boolean {
  return useSyncExternalStore(subscribe, isShown, () => true);
}

/** For a query's `notifyOnChangeProps`: while the page is hidden its answers are kept without
 *  drawing anyone again (the polls go on); otherwise the properties each user reads. A user
 *  that also calls `usePageShown` draws the newest answer as soon as the page shows again. */
export const quietWhileHidden = (): [] | undefined => (isShown() ? undefined : []);
