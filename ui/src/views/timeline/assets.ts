import { services } from "../../core/services";
import { OBJECTIVE_PORTRAITS } from "../../components/ingame/eventIcons";

// Icon and name tables of objectives and structures. Keys come from the backend, so every
// lookup goes through a Map: a type such as "constructor" finds nothing.

const mirror = (path: string) => `${services.communityMirror}${path}`;
const MINIMAP = "/latest/game/assets/ux/minimap/icons/";

const MINIMAP_ICONS = new Map<string, string>([
  ["DRAGON", "dragon.png"],
  ["AIR_DRAGON", "dragon_cloud.png"],
  ["EARTH_DRAGON", "dragon_mountain.png"],
  ["FIRE_DRAGON", "dragon_infernal.png"],
  ["WATER_DRAGON", "dragon_ocean.png"],
  ["HEXTECH_DRAGON", "dragon_hextech.png"],
  ["CHEMTECH_DRAGON", "dragon_chemtech.png"],
  ["ELDER_DRAGON", "dragon_elder.png"],
  ["BARON_NASHOR", "baron.png"],
  ["RIFTHERALD", "riftherald.png"],
  ["HORDE", "grub.png"],
]);

const PORTRAITS = OBJECTIVE_PORTRAITS;

export type StructureKind = "TOWER" | "INHIBITOR" | "NEXUS";
const STRUCTURE_ICONS: Readonly<Record<StructureKind, string>> = {
  TOWER: "tower.png",
  INHIBITOR: "inhibitor.png",
  NEXUS: "nexus.png",
};

/** The minimap icon of a monster kind, or null for a kind the table does not know. */
function minimapIconUrl(monster: string): string | null {
  const file = MINIMAP_ICONS.get(monster);
  return file ? mirror(MINIMAP + file) : null;
}

/** The icon of the sub-type, else of the type, else none. */
export const monsterIconUrl = (type: string, subType: string) =>
  minimapIconUrl(subType) ?? minimapIconUrl(type);

export function objectivePortraitUrl(monster: string): string | null {
  const path = PORTRAITS.get(monster);
  return path ? mirror(`/latest/game/assets/${path}`) : null;
}

export const structureIconUrl = (kind: StructureKind) => mirror(MINIMAP + STRUCTURE_ICONS[kind]);

export const killPingUrl = () => mirror("/latest/game/assets/ux/minimap/pings/all_in.png");
export const deathPingUrl = () => mirror("/latest/game/assets/ux/minimap/pings/all_in_gray.png");

const STATIC_IMAGES = "/latest/plugins/rcp-fe-lol-static-assets/global/default/images/";
export const storeIconUrl = () => mirror(`${STATIC_IMAGES}nav-icon-store.svg`);
export const trashIconUrl = () => mirror(`${STATIC_IMAGES}buttons/trash.svg`);

const TOWER_TIERS = new Map<string, string>([
  ["OUTER_TURRET", "Exterior"],
  ["INNER_TURRET", "Central"],
  ["BASE_TURRET", "de Inhibidor"],
  ["NEXUS_TURRET", "de Nexo"],
]);

const LANES = new Map<string, string>([
  ["TOP_LANE", "Superior"],
  ["MID_LANE", "Central"],
  ["BOT_LANE", "Inferior"],
]);

export const towerTierName = (tier: string) => TOWER_TIERS.get(tier.toUpperCase());
export const laneName = (lane: string) => LANES.get(lane.toUpperCase());

/** The tables as the analysis tab looks icons up. */
export const iconTables = {
  minimapIcon: (kind: string) => minimapIconUrl(kind) ?? undefined,
  objectivePortrait: (kind: string) => objectivePortraitUrl(kind) ?? undefined,
  structureIcon: structureIconUrl,
};
