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
  backdropRef: RefObject<HTMLDivElement | null>;
  panelRef: RefObject<HTMLDivElement | null>;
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
  const backdropRef = useRef<HTMLDivElement | null>(null);
  const panelRef = useRef<HTMLDivElement | null>(null);
  const running = useRef<Timeline | null>(null);

  // Render in the same pass in which `open` turns true, so the opening starts at once.
  if (open && !rendered) setRendered(true);

  useLayoutEffect(() => {
    const backdrop = backdropRef.current;
    const panel = panelRef.current;
    if (!rendered || !backdrop || !panel) return;
    running.current?.pause();
    if (open) {
      utils.set(backdrop, { opacity: 0 });
      utils.set(panel, { opacity: 0, scale: 0.95, translateY: 10 });
      running.current = createTimeline({ defaults: { ease: "outQuart" } })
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

  useLayoutEffect(() => () => void running.current?.pause(), []);

  if (!rendered) return null;
  return (
    <DialogContext.Provider value={{ open, backdropRef, panelRef }}>{children}</DialogContext.Provider>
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
    <div data-slot="dialog-layer" className="fixed inset-0 z-50 flex items-center justify-center">
      <div
        ref={parts.backdropRef}
        data-slot="dialog-overlay"
        aria-hidden="true"
        className="absolute inset-0 bg-black/80 backdrop-blur-sm"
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
