// Readable names for the backend's monster, structure and event codes. The codes come from
// outside, so each one is looked up in a Map of translation keys; a code the tables do not know
// gets a neutral name, never the code itself.

/** The translator as i18next hands it out. */
export type Translate = (key: string, options?: Record<string, string>) => string;

import type { TimelineAnalysis } from "./fights/analysis";

const KEY = "modals.matchTimeline.";

const MONSTERS = new Map<string, string>([
  ["DRAGON", "monsters.DRAGON"],
  ["AIR_DRAGON", "monsters.AIR_DRAGON"],
  ["EARTH_DRAGON", "monsters.EARTH_DRAGON"],
  ["FIRE_DRAGON", "monsters.FIRE_DRAGON"],
  ["WATER_DRAGON", "monsters.WATER_DRAGON"],
  ["HEXTECH_DRAGON", "monsters.HEXTECH_DRAGON"],
  ["CHEMTECH_DRAGON", "monsters.CHEMTECH_DRAGON"],
  ["ELDER_DRAGON", "monsters.ELDER_DRAGON"],
  ["BARON_NASHOR", "monsters.BARON_NASHOR"],
  ["RIFTHERALD", "monsters.RIFTHERALD"],
  ["HORDE", "monsters.HORDE"],
]);

const TOWER_TIERS = new Map<string, string>([
  ["OUTER_TURRET", "towerTypes.OUTER_TURRET"],
  ["INNER_TURRET", "towerTypes.INNER_TURRET"],
  ["BASE_TURRET", "towerTypes.BASE_TURRET"],
  ["NEXUS_TURRET", "towerTypes.NEXUS_TURRET"],
]);

const LANES = new Map<string, string>([
  ["TOP_LANE", "structures.lanes.TOP_LANE"],
  ["MID_LANE", "structures.lanes.MID_LANE"],
  ["BOT_LANE", "structures.lanes.BOT_LANE"],
]);

const up = (code: string | undefined) => (typeof code === "string" ? code.toUpperCase() : "");

/** The monster's name: its sub-type's (a dragon's element), else its type's, else a neutral one. */
export function monsterLabel(t: Translate, type: string | undefined, subType?: string): string {
  const key = MONSTERS.get(up(subType)) ?? MONSTERS.get(up(type)) ?? "monsters.unknown";
  return t(KEY + key);
}

export interface StructureCodes {
  buildingType?: string;
  towerType?: string;
  laneType?: string;
}

/** A structure's name with its tier and lane as words: "Torre Central · carril central". */
export function structureLabel(t: Translate, { buildingType, towerType, laneType }: StructureCodes): string {
  const building = up(buildingType);
  const tier = TOWER_TIERS.get(up(towerType));
  let name: string;
  if (building.includes("TOWER") || (building === "" && tier !== undefined)) {
    name = tier === undefined ? t(`${KEY}structures.towerPlain`) : t(`${KEY}structures.tower`, { tier: t(KEY + tier) });
  } else if (building.includes("INHIBITOR")) {
    name = t(`${KEY}structures.inhibitor`);
  } else {
    name = t(`${KEY}structures.unknown`);
  }
  const lane = LANES.get(up(laneType));
  return lane === undefined ? name : `${name} · ${t(KEY + lane)}`;
}

const BADGES = new Map<string, string>([
  ["kill", "legend.kill"],
  ["assist", "badges.assist"],
  ["death", "death"],
  ["item", "legend.item"],
  ["venta", "badges.sale"],
  ["objective", "legend.obj"],
  ["building", "badges.building"],
  ["end", "concluded"],
]);

/** The badge of an event card, by the card's own label. */
export function badgeLabel(t: Translate, label: string): string {
  const key = BADGES.get(label);
  return key === undefined ? t(`${KEY}event`) : t(KEY + key);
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
  const team = t(`${KEY}moments.teams.${moment.killerTeamId === 100 ? "blue" : moment.killerTeamId === 200 ? "red" : "unknown"}`);
  if (moment.type === "objective") {
    const title = monsterLabel(t, moment.monsterType, moment.monsterSubType);
    return { title, description: t(`${KEY}moments.secured`, { name: team, label: title }) };
  }
  const title = structureLabel(t, moment);
  return { title, description: t(`${KEY}moments.destroyed`, { name: team, label: title }) };
}

/** The analysis with every key moment's title and sentence in the reader's language. */
export function labelMoments(analysis: TimelineAnalysis, t: Translate): TimelineAnalysis {
  return { ...analysis, keyMoments: analysis.keyMoments.map((moment) => ({ ...moment, ...momentTexts(t, moment) })) };
}
