import type { ComponentProps } from "react";
import { mergeClasses } from "./mergeClasses";

export function Card({ className, ...props }: ComponentProps<"div">) {
  return (
    <div
      data-slot="card"
      className={mergeClasses(
        "flex flex-col gap-6 border bg-card py-6 text-card-foreground shadow-sm",
        className,
      )}
      {...props}
    />
  );
}
