import type { CSSProperties } from "react";
import { CircleCheck, Info, LoaderCircle, OctagonX, TriangleAlert } from "lucide-react";
import { Toaster } from "sonner";

const themed = {
  "--normal-bg": "var(--popover)",
  "--normal-text": "var(--popover-foreground)",
  "--normal-border": "var(--border)",
  "--border-radius": "var(--radius)",
} as CSSProperties;

// The main page's toast list.
export function Toasts() {
  return (
    <Toaster
      position="bottom-right"
      closeButton
      theme="dark"
      visibleToasts={3}
      duration={4000}
      className="toaster group"
      style={themed}
      icons={{
        success: <CircleCheck className="size-4" />,
        info: <Info className="size-4" />,
        warning: <TriangleAlert className="size-4 text-warning" />,
        error: <OctagonX className="size-4 text-destructive" />,
        loading: <LoaderCircle className="size-4 animate-spin text-primary" />,
      }}
    />
  );
}
