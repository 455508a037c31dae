import { Skull } from "lucide-react";
import { championIconUrl } from "../../../static-data/urls";
import { mergeClasses } from "../../../components/mergeClasses";

// A champion's square icon. A kill without a champion behind it (an execution by a tower,
// minions or a monster) shows a neutral mark in the same frame, never an image that cannot load.
export function ChampionIcon({
  name,
  version,
  className,
  alt = "",
}: {
  name: string | undefined;
  version: string;
  className?: string;
  alt?: string;
}) {
  const frame = mergeClasses(
    "size-7 shrink-0 border border-line bg-background object-cover",
    className,
  );
  if (!name) {
    return (
      <span
        data-slot="no-champion"
        role={alt ? "img" : undefined}
        aria-label={alt || undefined}
        className={mergeClasses(
          frame,
          "inline-flex items-center justify-center text-muted-foreground",
        )}
      >
        <Skull className="size-3/5" aria-hidden />
      </span>
    );
  }
  return (
    <img
      src={championIconUrl(name, version)}
      alt={alt}
      title={name}
      loading="lazy"
      decoding="async"
      className={frame}
    />
  );
}
