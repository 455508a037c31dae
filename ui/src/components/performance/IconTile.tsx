import type { ReactNode } from "react";
import { mergeClasses } from "../mergeClasses";

export type IconTileTone = "surface" | "primary" | "accent";

const TONES: Readonly<Record<IconTileTone, string>> = {
  surface: "border-line bg-muted/40 text-foreground",
  primary: "border-primary/40 bg-primary/10 text-primary",
  accent: "border-brand-accent/40 bg-brand-accent/10 text-brand-accent",
};

// A square tile that centres a section head's icon.
export function IconTile({
  tone = "surface",
  className,
  children,
}: {
  tone?: IconTileTone;
  className?: string;
  children: ReactNode;
}) {
  return (
    <span
      className={mergeClasses(
        "flex size-11 shrink-0 items-center justify-center border md:size-12",
        TONES[tone],
        className,
      )}
    >
      {children}
    </span>
  );
}
