import { useLayoutEffect, useRef, useState, type PointerEvent, type ReactNode } from "react";
import { ChevronDown, Eye } from "lucide-react";
import { mergeClasses } from "../components/mergeClasses";
import {
  clampPlace,
  readCollapsed,
  readPlace,
  writeCollapsed,
  writePlace,
  type Place,
} from "./panelStorage";

interface Drag {
  pointerId: number;
  startX: number;
  startY: number;
  origin: Place;
}

export function OverlayPanel({
  storageKey,
  editMode,
  defaultPosition,
  title,
  collapseLabel,
  expandLabel,
  children,
}: {
  storageKey: string;
  editMode: boolean;
  defaultPosition: () => Place;
  title: string;
  collapseLabel: string;
  expandLabel: string;
  children: ReactNode;
}) {
  const [place, setPlace] = useState<Place | null>(() => readPlace(storageKey));
  const [collapsed, setCollapsed] = useState(() => readCollapsed(storageKey));
  const element = useRef<HTMLDivElement>(null);
  const drag = useRef<Drag | null>(null);
  const latest = useRef(place);
  latest.current = place;

  // The default place is taken once the panel has been drawn, and is not stored; only at the
  // panel's start: later changes of the default do not move it. A stored place is brought inside
  // the page, which may be smaller than the screen it was stored on.
  const initialDefault = useRef(defaultPosition);
  useLayoutEffect(() => {
    if (latest.current === null) {
      setPlace(initialDefault.current());
      return;
    }
    const rect = element.current?.getBoundingClientRect();
    const inside = clampPlace(
      latest.current,
      { width: rect?.width ?? 0, height: rect?.height ?? 0 },
      { width: window.innerWidth, height: window.innerHeight },
    );
    if (inside.x !== latest.current.x || inside.y !== latest.current.y) setPlace(inside);
  }, []);

  const toggle = (next: boolean) => {
    setCollapsed(next);
    writeCollapsed(storageKey, next);
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (!editMode || !place) return;
    event.preventDefault();
    event.stopPropagation();
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = {
      pointerId: event.pointerId,
      startX: event.clientX,
      startY: event.clientY,
      origin: place,
    };
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const current = drag.current;
    if (!current || current.pointerId !== event.pointerId) return;
    const rect = element.current?.getBoundingClientRect();
    const next = clampPlace(
      {
        x: current.origin.x + event.clientX - current.startX,
        y: current.origin.y + event.clientY - current.startY,
      },
      { width: rect?.width ?? 0, height: rect?.height ?? 0 },
      { width: window.innerWidth, height: window.innerHeight },
    );
    latest.current = next;
    setPlace(next);
  };
  const endDrag = (event: PointerEvent<HTMLDivElement>) => {
    const current = drag.current;
    if (!current || current.pointerId !== event.pointerId) return;
    drag.current = null;
    if (event.currentTarget.hasPointerCapture(event.pointerId)) {
      event.currentTarget.releasePointerCapture(event.pointerId);
    }
    if (latest.current) writePlace(storageKey, latest.current);
  };
  const stop = (event: PointerEvent) => event.stopPropagation();

  return (
    <div
      ref={element}
      data-testid={`overlay-panel-${storageKey}`}
      data-collapsed={collapsed ? "" : undefined}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={endDrag}
      onPointerCancel={endDrag}
      style={{
        left: place?.x ?? 0,
        top: place?.y ?? 0,
        visibility: place ? undefined : "hidden",
      }}
      className={mergeClasses(
        "absolute touch-none select-none",
        editMode
          ? "pointer-events-auto cursor-move ring-2 ring-brand-primary"
          : "pointer-events-none",
      )}
    >
      {collapsed ? (
        <button
          type="button"
          title={expandLabel}
          onPointerDown={stop}
          onClick={() => toggle(false)}
          className="pointer-events-auto flex items-center gap-1.5 rounded-full border border-line bg-canvas/85 px-3 py-1 text-xs font-bold text-foreground"
        >
          <Eye className="size-3.5" aria-hidden />
          {title}
        </button>
      ) : (
        <div className="relative">
          {children}
          {editMode && (
            <button
              type="button"
              title={collapseLabel}
              onPointerDown={stop}
              onClick={() => toggle(true)}
              className="absolute -top-2 -right-2 flex size-5 items-center justify-center rounded-full border border-line bg-canvas text-foreground"
            >
              <ChevronDown className="size-3.5" aria-hidden />
            </button>
          )}
        </div>
      )}
    </div>
  );
}
