import { championIconUrl } from "../../../static-data/urls";
import { mergeClasses } from "../../../components/mergeClasses";

// A champion's square icon; a participant without a champion shows an empty name and an
// image that does not load, with the frame kept.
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
  return (
    <img
      src={championIconUrl(name ?? "", version)}
      alt={alt}
      title={name ?? ""}
      loading="lazy"
      decoding="async"
      className={mergeClasses("size-7 shrink-0 border border-line bg-background object-cover", className)}
    />
  );
}
