import { createContext, useContext, useEffect, useMemo } from "react";

// Cards fade in the first time they scroll into sight. One observer serves every card of the
// lanes (several hundred with ten players selected); each card is told once, then dropped.
// Until then a card is an empty box of its size, so the lanes lay out only what is seen.

export interface FadeIn {
  /** Whether cards wait to be seen; without an observer they show at once. */
  deferred: boolean;
  observe: (element: Element, onSeen: () => void) => void;
  unobserve: (element: Element) => void;
}

const NONE: FadeIn = { deferred: false, observe: () => undefined, unobserve: () => undefined };

export const FadeInContext = createContext<FadeIn>(NONE);

export function useSharedFadeIn(root: HTMLElement | null): FadeIn {
  const shared = useMemo(() => {
    if (!root || typeof IntersectionObserver === "undefined") return null;
    const waiting = new Map<Element, () => void>();
    const observer = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          if (!entry.isIntersecting) continue;
          const onSeen = waiting.get(entry.target);
          waiting.delete(entry.target);
          observer.unobserve(entry.target);
          onSeen?.();
        }
      },
      { root, rootMargin: "200px" },
    );
    return { observer, waiting };
  }, [root]);
  useEffect(() => () => shared?.observer.disconnect(), [shared]);
  return useMemo<FadeIn>(
    () =>
      shared
        ? {
            deferred: true,
            observe: (element, onSeen) => {
              shared.waiting.set(element, onSeen);
              shared.observer.observe(element);
            },
            unobserve: (element) => {
              shared.waiting.delete(element);
              shared.observer.unobserve(element);
            },
          }
        : NONE,
    [shared],
  );
}

export const useFadeIn = () => useContext(FadeInContext);
