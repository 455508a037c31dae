import type { ReactNode } from "react";
import { mergeClasses } from "../../components/mergeClasses";

// A card shown while its trigger (the nearest "group" ancestor) is hovered or focused.
export function HoverCard({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <div
      role="tooltip"
      className={mergeClasses(
        "pointer-events-none invisible absolute left-0 top-full z-30 mt-2 w-72 border border-line bg-popover p-3 text-xs opacity-0 shadow-xl transition-opacity group-hover:visible group-hover:opacity-100 group-focus-within:visible group-focus-within:opacity-100",
        className,
      )}
    >
      {children}
    </div>
  );
}
