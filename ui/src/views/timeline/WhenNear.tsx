import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";

const MARGIN = 300;

/** The nearest box around the element that scrolls, or null for the window. */
function scrollRoot(element: HTMLElement): HTMLElement | null {
  for (
    let parent = element.parentElement;
    parent && parent !== document.body;
    parent = parent.parentElement
  ) {
    const { overflowY } = getComputedStyle(parent);
    if (overflowY === "auto" || overflowY === "scroll") return parent;
  }
  return null;
}

// Whether the box starts above the margin below what its scrolling box shows: in sight, near
// it, or scrolled past (a jump to the end passes boxes that never came into sight).
function reached(element: HTMLElement, root: HTMLElement | null): boolean {
  const bottom = root ? root.getBoundingClientRect().bottom : window.innerHeight;
  return element.getBoundingClientRect().top <= bottom + MARGIN;
}

// Draws its children once they come within a margin of sight in the box that scrolls them (or
// are scrolled past), and keeps them from then on. The chart tab's lower panels wait this way,
// so showing the tab draws only what is in view. The placeholder keeps its height in a flex
// column (a shrunk one would put every panel in view). A box already in reach when it is laid
// out draws its children before that frame is painted, in the same pass as the panels above
// it, instead of a frame later through the observer. Without an observer (page-logic tests)
// the children are drawn at once.
export function WhenNear({
  placeholderHeight,
  slot,
  children,
}: {
  placeholderHeight: number;
  slot: string;
  children: ReactNode;
}) {
  const box = useRef<HTMLDivElement | null>(null);
  const [near, setNear] = useState(() => typeof IntersectionObserver === "undefined");
  useLayoutEffect(() => {
    const element = box.current;
    if (element && element.getClientRects().length > 0 && reached(element, scrollRoot(element)))
      setNear(true);
  }, []);
  useEffect(() => {
    const element = box.current;
    if (near || !element) return;
    const root = scrollRoot(element);
    // The margin widens the scrolling box itself: given to the window only, it would not reach
    // past the box's edge.
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setNear(true);
      },
      { root, rootMargin: `${MARGIN}px 0px` },
    );
    observer.observe(element);
    const scroller = root ?? window;
    const onScroll = () => {
      if (reached(element, root)) setNear(true);
    };
    scroller.addEventListener("scroll", onScroll, { passive: true });
    return () => {
      observer.disconnect();
      scroller.removeEventListener("scroll", onScroll);
    };
  }, [near]);
  if (near) return <>{children}</>;
  return (
    <div
      ref={box}
      data-slot={slot}
      className="shrink-0"
      style={{ height: placeholderHeight }}
      aria-hidden
    />
  );
}
