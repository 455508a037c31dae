import { memo } from "react";
import { FallbackImage } from "../static-data/FallbackImage";
import { displayRole } from "../static-data/roles";
import { itemIconUrl, roleIconUrl, spellIconUrl, staticImageUrl } from "../static-data/urls";
import { mergeClasses } from "./mergeClasses";
import { shownPosition } from "../core/records/matchRecord";

// Small pieces the history rows and the match detail share: item tiles, spells, runes and the
// role badge over a champion image.

export const ItemTiles = memo(function ItemTiles({
  items,
  version,
  size = "size-7",
  wrap = false,
}: {
  items: readonly number[];
  version: string;
  size?: string;
  wrap?: boolean;
}) {
  return (
    <div className={mergeClasses("flex gap-1", wrap && "flex-wrap")} data-slot="items">
      {items.map((id, i) => (
        <div key={i} className={mergeClasses("shrink-0 border border-line bg-surface-muted", size)}>
          {id > 0 && (
            <FallbackImage
              src={itemIconUrl(id, version)}
              alt=""
              loading="lazy"
              className="size-full"
            />
          )}
        </div>
      ))}
    </div>
  );
});

export function SpellIcons({
  spells,
  version,
  size = "size-5",
}: {
  spells: readonly string[];
  version: string;
  size?: string;
}) {
  return (
    <div className="flex flex-col gap-0.5">
      {spells.map((spell, i) => (
        <FallbackImage
          key={i}
          src={spellIconUrl(spell, version)}
          alt=""
          loading="lazy"
          className={mergeClasses("border border-line", size)}
        />
      ))}
    </div>
  );
}

// The keystone first, drawn with less inner spacing, so larger.
export function RuneIcons({ runes, size = "size-5" }: { runes: readonly string[]; size?: string }) {
  return (
    <div className="flex flex-col gap-0.5">
      {runes.map((rune, i) => (
        <FallbackImage
          key={i}
          src={staticImageUrl(rune)}
          alt=""
          loading="lazy"
          className={mergeClasses("rounded-full bg-black/40", size, i === 0 ? "p-0" : "p-1")}
        />
      ))}
    </div>
  );
}

/** The role icon in a champion image's corner; nothing for an empty or "Invalid" position. */
export function RoleBadge({ position, className }: { position: string; className?: string }) {
  const shown = shownPosition(position);
  if (!shown) return null;
  const url = roleIconUrl(shown);
  if (!url) return null;
  return (
    <FallbackImage
      src={url}
      alt={displayRole(shown)}
      data-slot="role-icon"
      className={mergeClasses("absolute -right-1 -bottom-1 size-4 bg-black/80 p-0.5", className)}
    />
  );
}
