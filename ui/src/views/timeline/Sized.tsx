import { useLayoutEffect, useRef, useState, type ReactNode } from "react";

interface Size {
  width: number;
  height: number;
}

// A chart box as wide as its column. Its size is read once when it is laid out (the boxes of a
// tab are read in the same layout pass) and then followed by a resize observer; charts get the
// size as numbers instead of measuring themselves while they draw. Given a height the box has
// it; without one it takes the height its parent's flex column leaves it.
export function Sized({
  height,
  children,
}: {
  height?: number;
  children: (width: number, height: number) => ReactNode;
}) {
  const box = useRef<HTMLDivElement | null>(null);
  const [size, setSize] = useState<Size>({ width: 0, height: 0 });
  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    const update = (width: number, boxHeight: number) =>
      setSize((old) =>
        old.width === width && old.height === boxHeight ? old : { width, height: boxHeight },
      );
    update(Math.floor(element.clientWidth), Math.floor(element.clientHeight));
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      if (entry) update(Math.floor(entry.contentRect.width), Math.floor(entry.contentRect.height));
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  const drawnHeight = height ?? size.height;
  return (
    <div
      ref={box}
      className={height === undefined ? "min-h-0 w-full min-w-0 flex-1" : "w-full min-w-0"}
      style={height === undefined ? undefined : { height }}
    >
      {size.width > 0 && drawnHeight > 0 && children(size.width, drawnHeight)}
    </div>
  );
}
