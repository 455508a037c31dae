// The champion detail's rules: which recommended item set is shown, the block titles, and the
// season figures of the selected record.
import type { ItemSet } from "../../../core/records/summoner";
import { finite, member } from "../../../core/records/read";
import { fixedOrDash } from "../../../components/matchFormats";
import { keysByName, type Translate } from "../../../i18n/keys";

/** The first set for the main map (by map, mode or title); else the first set. */
export function chooseItemSet(sets: readonly ItemSet[]): ItemSet | undefined {
  return (
    sets.find(
      (set) => set.map === "SR" || set.mode === "CLASSIC" || set.title.includes("Summoner's Rift"),
    ) ?? sets[0]
  );
}

export interface ShownItem {
  id: number;
  count: number;
}

export interface ShownBlock {
  type: string;
  items: ShownItem[];
}

export type BuildsView =
  { kind: "notAvailable" } | { kind: "noItems" } | { kind: "blocks"; blocks: ShownBlock[] };

/** What the builds section shows for an answer. */
export function buildsView(sets: readonly ItemSet[]): BuildsView {
  const set = chooseItemSet(sets);
  if (!set || set.blocks.length === 0) return { kind: "notAvailable" };
  const shown = set.blocks.filter((block) => block.items.length > 0);
  return shown.length === 0 ? { kind: "noItems" } : { kind: "blocks", blocks: shown };
}

const BLOCK_KEYS = keysByName("champions.builds.blocks.", [
  "starting",
  "early",
  "essential",
  "standard",
  "situational",
  "consumables",
  "offensive",
  "defensive",
]);

/** A block's title: its translation when the type is one of the known keys, else the type. */
export function blockTitle(type: string, translate: Translate): string {
  const key = BLOCK_KEYS.get(type.toLowerCase());
  return key ? translate(key) : type;
}

export interface SeasonFigures {
  winRate: string;
  record: string;
  kda: string;
  line: string;
  games: string;
}

export function seasonFigures(record: unknown): SeasonFigures {
  const played = finite(member(record, "games_played"));
  const wins = finite(member(record, "wins"));
  const kills = finite(member(record, "kills"));
  const deaths = finite(member(record, "deaths"));
  const assists = finite(member(record, "assists"));
  return {
    winRate: `${finite(member(record, "win_rate")).toFixed(1)}%`,
    record: `${wins}W - ${Math.max(0, played - wins)}L`,
    kda: fixedOrDash((kills + assists) / Math.max(1, deaths), 2),
    line: `${kills.toFixed(1)} / ${deaths.toFixed(1)} / ${assists.toFixed(1)}`,
    games: String(played),
  };
}

/** The class tags' translation keys, only for the six known classes. */
const CLASS_TAGS = keysByName("champions.filters.roles.", [
  "Assassin",
  "Fighter",
  "Mage",
  "Marksman",
  "Support",
  "Tank",
]);
export function classLabel(tag: string, translate: Translate): string {
  const key = CLASS_TAGS.get(tag);
  return key ? translate(key) : tag;
}
