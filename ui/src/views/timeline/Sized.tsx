import { useLayoutEffect, useRef, useState, type ReactNode } from "react";

// A chart box as wide as its column. Its width is read once when it is laid out (the boxes of a
// tab are read in the same layout pass) and then followed by a resize observer; charts get the
// width as a number instead of measuring themselves while they draw.
export function Sized({ height, children }: { height: number; children: (width: number) => ReactNode }) {
  const box = useRef<HTMLDivElement | null>(null);
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    setWidth(Math.floor(element.clientWidth));
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      if (entry) setWidth(Math.floor(entry.contentRect.width));
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return (
    <div ref={box} className="w-full min-w-0" style={{ height }}>
      {width > 0 && children(width)}
    </div>
  );
}
