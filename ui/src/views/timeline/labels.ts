// Readable names for the backend's monster, structure and event codes. The codes come from
// outside, so each one is looked up in a Map of translation keys; a code the tables do not know
// gets a neutral name, never the code itself.

import type { TranslationKey, Translate } from "../../i18n/keys";
import type { TimelineAnalysis } from "./fights/analysis";

export type { Translate };

const KEY = "modals.matchTimeline.";

const MONSTERS = new Map<string, TranslationKey>([
  ["DRAGON", "modals.matchTimeline.monsters.DRAGON"],
  ["AIR_DRAGON", "modals.matchTimeline.monsters.AIR_DRAGON"],
  ["EARTH_DRAGON", "modals.matchTimeline.monsters.EARTH_DRAGON"],
  ["FIRE_DRAGON", "modals.matchTimeline.monsters.FIRE_DRAGON"],
  ["WATER_DRAGON", "modals.matchTimeline.monsters.WATER_DRAGON"],
  ["HEXTECH_DRAGON", "modals.matchTimeline.monsters.HEXTECH_DRAGON"],
  ["CHEMTECH_DRAGON", "modals.matchTimeline.monsters.CHEMTECH_DRAGON"],
  ["ELDER_DRAGON", "modals.matchTimeline.monsters.ELDER_DRAGON"],
  ["BARON_NASHOR", "modals.matchTimeline.monsters.BARON_NASHOR"],
  ["RIFTHERALD", "modals.matchTimeline.monsters.RIFTHERALD"],
  ["HORDE", "modals.matchTimeline.monsters.HORDE"],
]);

const TOWER_TIERS = new Map<string, TranslationKey>([
  ["OUTER_TURRET", "modals.matchTimeline.towerTypes.OUTER_TURRET"],
  ["INNER_TURRET", "modals.matchTimeline.towerTypes.INNER_TURRET"],
  ["BASE_TURRET", "modals.matchTimeline.towerTypes.BASE_TURRET"],
  ["NEXUS_TURRET", "modals.matchTimeline.towerTypes.NEXUS_TURRET"],
]);

const LANES = new Map<string, TranslationKey>([
  ["TOP_LANE", "modals.matchTimeline.structures.lanes.TOP_LANE"],
  ["MID_LANE", "modals.matchTimeline.structures.lanes.MID_LANE"],
  ["BOT_LANE", "modals.matchTimeline.structures.lanes.BOT_LANE"],
]);

const up = (code: string | undefined) => (typeof code === "string" ? code.toUpperCase() : "");

/** The monster's name: its sub-type's (a dragon's element), else its type's, else a neutral one. */
export function monsterLabel(t: Translate, type: string | undefined, subType?: string): string {
  return t(MONSTERS.get(up(subType)) ?? MONSTERS.get(up(type)) ?? `${KEY}monsters.unknown`);
}

export interface StructureCodes {
  buildingType?: string;
  towerType?: string;
  laneType?: string;
}

/** A structure's name with its tier and lane as words: "Torre Central · carril central". */
export function structureLabel(
  t: Translate,
  { buildingType, towerType, laneType }: StructureCodes,
): string {
  const building = up(buildingType);
  const tier = TOWER_TIERS.get(up(towerType));
  let name: string;
  if (building.includes("TOWER") || (building === "" && tier !== undefined)) {
    name =
      tier === undefined
        ? t(`${KEY}structures.towerPlain`)
        : t(`${KEY}structures.tower`, { tier: t(tier) });
  } else if (building.includes("INHIBITOR")) {
    name = t(`${KEY}structures.inhibitor`);
  } else {
    name = t(`${KEY}structures.unknown`);
  }
  const lane = LANES.get(up(laneType));
  return lane === undefined ? name : `${name} · ${t(lane)}`;
}

const BADGES = new Map<string, TranslationKey>([
  ["kill", "modals.matchTimeline.legend.kill"],
  ["assist", "modals.matchTimeline.badges.assist"],
  ["death", "modals.matchTimeline.death"],
  ["item", "modals.matchTimeline.legend.item"],
  ["venta", "modals.matchTimeline.badges.sale"],
  ["objective", "modals.matchTimeline.legend.obj"],
  ["building", "modals.matchTimeline.badges.building"],
  ["end", "modals.matchTimeline.concluded"],
]);

/** The badge of an event card, by the card's own label. */
export function badgeLabel(t: Translate, label: string): string {
  return t(BADGES.get(label) ?? `${KEY}event`);
}

/** What a key moment says: a readable title and a sentence naming the team by its colour. */
function momentTexts(
  t: Translate,
  moment: {
    type: "objective" | "building";
    monsterType?: string;
    monsterSubType?: string;
    buildingType?: string;
    towerType?: string;
    laneType?: string;
    killerTeamId?: number;
  },
): { title: string; description: string } {
  const team = t(
    `${KEY}moments.teams.${moment.killerTeamId === 100 ? "blue" : moment.killerTeamId === 200 ? "red" : "unknown"}`,
  );
  if (moment.type === "objective") {
    const title = monsterLabel(t, moment.monsterType, moment.monsterSubType);
    return { title, description: t(`${KEY}moments.secured`, { name: team, label: title }) };
  }
  const title = structureLabel(t, moment);
  return { title, description: t(`${KEY}moments.destroyed`, { name: team, label: title }) };
}

/** The analysis with every key moment's title and sentence in the reader's language. */
export function labelMoments(analysis: TimelineAnalysis, t: Translate): TimelineAnalysis {
  return {
    ...analysis,
    keyMoments: analysis.keyMoments.map((moment) => ({ ...moment, ...momentTexts(t, moment) })),
  };
}
