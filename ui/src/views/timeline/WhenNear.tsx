import { useEffect, useRef, useState, type ReactNode } from "react";

// Draws its children once they come within a screen of sight, and keeps them from then on.
// The chart tab's lower panels wait this way, so showing the tab draws only what is in view.
// Without an observer (page-logic tests) the children are drawn at once.
export function WhenNear({ placeholderHeight, slot, children }: { placeholderHeight: number; slot: string; children: ReactNode }) {
  const box = useRef<HTMLDivElement | null>(null);
  const [near, setNear] = useState(() => typeof IntersectionObserver === "undefined");
  useEffect(() => {
    const element = box.current;
    if (near || !element) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) setNear(true);
      },
      { rootMargin: "300px 0px" },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [near]);
  if (near) return <>{children}</>;
  return <div ref={box} data-slot={slot} style={{ height: placeholderHeight }} aria-hidden />;
}
