import {
  createContext,
  useContext,
  useLayoutEffect,
  useRef,
  useState,
  type ComponentProps,
  type PointerEvent as ReactPointerEvent,
  type ReactNode,
  type RefObject,
} from "react";
import { createTimeline, utils, type Timeline } from "animejs";
import { DismissableLayer } from "@radix-ui/react-dismissable-layer";
import { FocusScope } from "@radix-ui/react-focus-scope";
import { createPortal } from "react-dom";
import { mergeClasses } from "./mergeClasses";

interface DialogParts {
  open: boolean;
  layerRef: RefObject<HTMLDivElement | null>;
  backdropRef: RefObject<HTMLDivElement | null>;
  panelRef: RefObject<HTMLDivElement | null>;
}

// The blurred bands round an open panel: above, below, left and right of it.
const BANDS = ["top", "bottom", "left", "right"] as const;
// How far a band reads past the part of it that shows: the blur's reach (three times its 8-px
// radius) and a little more, so that near its edges it blurs what is really there.
const BAND_REACH = 32;

// Without a GPU, a blurred backdrop is filtered again over its whole area whenever anything
// under or over it redraws, and a panel that animates (a replay, a chart) redraws every frame.
// The panel is opaque, so the blur under it is never seen: once the opening has ended the
// blur is drawn as four bands round the panel's box, which the panel's own redraws do not
// reach, and the full backdrop keeps only its darkening (drawn over the bands, as the blur is
// darkened in one piece) and the pointer. Each band reads a little past the part of it that
// shows, under the panel and, for the side bands, into the top and bottom ones, so that the
// blur runs on where they meet without a visible seam. The bands follow the panel's box
// through size transitions and window resizes. Returns the undo.
function splitBackdrop(layer: HTMLElement, panel: HTMLElement): () => void {
  // Bands that could not follow the panel would leave parts of the window unblurred.
  if (typeof ResizeObserver !== "function") return () => undefined;
  const bands = BANDS.map((band) =>
    layer.querySelector<HTMLElement>(`[data-slot="dialog-overlay-band"][data-band="${band}"]`),
  );
  const place = () => {
    const outer = layer.getBoundingClientRect();
    const box = panel.getBoundingClientRect();
    // Whole pixels, as the panel's box is drawn.
    const top = Math.round(box.top - outer.top);
    const bottom = Math.round(box.bottom - outer.top);
    const left = Math.round(box.left - outer.left);
    const right = Math.round(box.right - outer.left);
    const m = BAND_REACH;
    const [above, below, before, after] = bands;
    if (above)
      above.style.cssText = `left:0;right:0;top:0;height:${top + m}px;clip-path:inset(0 0 ${m}px 0)`;
    if (below)
      below.style.cssText = `left:0;right:0;top:${bottom - m}px;bottom:0;clip-path:inset(${m}px 0 0 0)`;
    const sides = `top:${top - m}px;height:${bottom - top + 2 * m}px`;
    if (before)
      before.style.cssText = `left:0;width:${left + m}px;${sides};clip-path:inset(${m}px ${m}px ${m}px 0)`;
    if (after)
      after.style.cssText = `left:${right - m}px;right:0;${sides};clip-path:inset(${m}px 0 ${m}px ${m}px)`;
  };
  place();
  layer.dataset.split = "";
  const observer = new ResizeObserver(place);
  observer.observe(panel, { box: "border-box" });
  observer.observe(layer);
  return () => {
    observer.disconnect();
    delete layer.dataset.split;
  };
}

const DialogContext = createContext<DialogParts | null>(null);

export interface DialogProps {
  open: boolean;
  children?: ReactNode;
}

// The dialog never closes itself: its owner clears `open`. It stays in the page until the
// closing animation has ended, and a change of `open` mid-animation stops the running one.
export function Dialog({ open, children }: DialogProps) {
  const [rendered, setRendered] = useState(open);
  const layerRef = useRef<HTMLDivElement | null>(null);
  const backdropRef = useRef<HTMLDivElement | null>(null);
  const panelRef = useRef<HTMLDivElement | null>(null);
  const running = useRef<Timeline | null>(null);
  const joinBackdrop = useRef<(() => void) | null>(null);

  // Render in the same pass in which `open` turns true, so the opening starts at once.
  if (open && !rendered) setRendered(true);

  useLayoutEffect(() => {
    const layer = layerRef.current;
    const backdrop = backdropRef.current;
    const panel = panelRef.current;
    if (!rendered || !layer || !backdrop || !panel) return;
    running.current?.pause();
    // Animations see through the panel: the whole backdrop is drawn while one runs.
    joinBackdrop.current?.();
    joinBackdrop.current = null;
    if (open) {
      utils.set(backdrop, { opacity: 0 });
      utils.set(panel, { opacity: 0, scale: 0.95, translateY: 10 });
      running.current = createTimeline({
        defaults: { ease: "outQuart" },
        onComplete: () => {
          joinBackdrop.current = splitBackdrop(layer, panel);
        },
      })
        .add(backdrop, { opacity: 1, duration: 300 }, 0)
        .add(panel, { opacity: 1, scale: 1, translateY: 0, duration: 400 }, 100);
    } else {
      running.current = createTimeline({
        defaults: { ease: "inQuart" },
        onComplete: () => setRendered(false),
      })
        .add(panel, { opacity: 0, scale: 0.95, translateY: 10, duration: 250 }, 0)
        .add(backdrop, { opacity: 0, duration: 200 }, 100);
    }
  }, [open, rendered]);

  useLayoutEffect(
    () => () => {
      running.current?.pause();
      joinBackdrop.current?.();
      joinBackdrop.current = null;
    },
    [],
  );

  if (!rendered) return null;
  return (
    <DialogContext.Provider value={{ open, layerRef, backdropRef, panelRef }}>
      {children}
    </DialogContext.Provider>
  );
}

export type DialogContentProps = Omit<ComponentProps<"div">, "ref"> & {
  // Escape pressed anywhere in the window while the panel is shown.
  onEscapeKeyDown?: (event: KeyboardEvent) => void;
  // A pointer pressed on the backdrop.
  onPointerDownOutside?: (event: ReactPointerEvent<HTMLDivElement>) => void;
};

export function DialogContent({
  className,
  children,
  onEscapeKeyDown,
  onPointerDownOutside,
  ...props
}: DialogContentProps) {
  const parts = useContext(DialogContext);
  if (!parts) throw new Error("DialogContent must be placed inside a Dialog");
  // A plain portal, mounted in the same commit as the dialog, so the opening animation finds
  // its elements at once.
  return createPortal(
    <div
      ref={parts.layerRef}
      data-slot="dialog-layer"
      className="group/dialog fixed inset-0 z-50 flex items-center justify-center"
    >
      {/* The top and bottom bands come first: the side bands read into them. */}
      {BANDS.map((band) => (
        <div
          key={band}
          data-slot="dialog-overlay-band"
          data-band={band}
          aria-hidden="true"
          className="pointer-events-none absolute hidden backdrop-blur-sm group-data-[split]/dialog:block"
        />
      ))}
      <div
        ref={parts.backdropRef}
        data-slot="dialog-overlay"
        aria-hidden="true"
        // On a layer of its own also without its blur, as the blur put it, so that the panel
        // above it is drawn to the same pixels.
        className="absolute inset-0 bg-black/80 backdrop-blur-sm will-change-transform group-data-[split]/dialog:backdrop-filter-none"
        onPointerDown={onPointerDownOutside}
      />
      <FocusScope asChild loop trapped={parts.open}>
        <DismissableLayer
          asChild
          // No dismiss handler: the layer only reports Escape, and only while it is the
          // topmost layer (an open select list inside the panel takes Escape first).
          onEscapeKeyDown={onEscapeKeyDown}
        >
          <div
            ref={parts.panelRef}
            role="dialog"
            aria-modal="true"
            tabIndex={-1}
            data-slot="dialog-content"
            data-state={parts.open ? "open" : "closed"}
            className={mergeClasses(
              "relative w-full max-w-lg border bg-card p-6 shadow-lg outline-none",
              className,
            )}
            {...props}
          >
            {children}
          </div>
        </DismissableLayer>
      </FocusScope>
    </div>,
    document.body,
  );
}

export function DialogHeader({ className, ...props }: ComponentProps<"div">) {
  return (
    <div
      data-slot="dialog-header"
      className={mergeClasses("flex flex-col gap-1.5 text-center sm:text-left", className)}
      {...props}
    />
  );
}

export function DialogTitle({ className, ...props }: ComponentProps<"h2">) {
  return (
    <h2
      data-slot="dialog-title"
      className={mergeClasses("text-lg leading-tight font-semibold", className)}
      {...props}
    />
  );
}

export function DialogDescription({ className, ...props }: ComponentProps<"p">) {
  return (
    <p
      data-slot="dialog-description"
      className={mergeClasses("text-sm text-muted-foreground", className)}
      {...props}
    />
  );
}
