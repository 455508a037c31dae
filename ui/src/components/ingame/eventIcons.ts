// Event and monster icons of the community mirror. The monster entries are the objective
// portraits the match timeline shows too.
import { services } from "../../core/services";

const ASSETS = "/latest/game/assets/";

// The objective portraits by monster kind, shared with the match timeline.
export const OBJECTIVE_PORTRAITS: ReadonlyMap<string, string> = new Map<string, string>([
  ["DRAGON", "characters/sru_dragon/hud/dragon_circle.png"],
  ["AIR_DRAGON", "characters/sru_dragon_air/hud/dragon_air_circle.png"],
  ["EARTH_DRAGON", "characters/sru_dragon_earth/hud/dragon_circle_earth.png"],
  ["FIRE_DRAGON", "characters/sru_dragon_fire/hud/dragon_circle_fire.png"],
  ["WATER_DRAGON", "characters/sru_dragon_water/hud/dragon_circle_water.png"],
  ["HEXTECH_DRAGON", "characters/sru_dragon_hextech/hud/icons2d/dragon_circle_hextech.png"],
  ["CHEMTECH_DRAGON", "characters/sru_dragon_chemtech/hud/icons2d/dragon_circle_chemtech.png"],
  ["ELDER_DRAGON", "characters/sru_dragon_elder/hud/dragon_circle_elder.png"],
  ["BARON_NASHOR", "characters/sru_baron/hud/baron_circle.png"],
  ["RIFTHERALD", "characters/sru_riftherald/hud/sruriftherald_circle.png"],
  ["HORDE", "characters/sru_horde/hud/sru_voidgrub_circle.png"],
]);

const ICON_PATHS = new Map<string, string>([
  ["kill", "ux/minimap/pings/all_in.png"],
  ["turret", "ux/minimap/icons/tower.png"],
  ["inhibitor", "ux/minimap/icons/inhibitor.png"],
  ["nexus", "ux/minimap/icons/nexus.png"],
  ...OBJECTIVE_PORTRAITS,
]);

export type EventIconName =
  | "kill"
  | "turret"
  | "inhibitor"
  | "nexus"
  | "DRAGON"
  | "AIR_DRAGON"
  | "EARTH_DRAGON"
  | "FIRE_DRAGON"
  | "WATER_DRAGON"
  | "HEXTECH_DRAGON"
  | "CHEMTECH_DRAGON"
  | "ELDER_DRAGON"
  | "BARON_NASHOR"
  | "RIFTHERALD"
  | "HORDE";

export const eventIconUrl = (name: EventIconName) =>
  `${services.communityMirror}${ASSETS}${ICON_PATHS.get(name) ?? ICON_PATHS.get("kill")}`;

const DRAGON_TYPES = new Map<string, EventIconName>([
  ["fire", "FIRE_DRAGON"],
  ["infernal", "FIRE_DRAGON"],
  ["water", "WATER_DRAGON"],
  ["ocean", "WATER_DRAGON"],
  ["air", "AIR_DRAGON"],
  ["cloud", "AIR_DRAGON"],
  ["earth", "EARTH_DRAGON"],
  ["mountain", "EARTH_DRAGON"],
  ["hextech", "HEXTECH_DRAGON"],
  ["chemtech", "CHEMTECH_DRAGON"],
  ["elder", "ELDER_DRAGON"],
]);

export function dragonIcon(type: string | null | undefined): EventIconName {
  return DRAGON_TYPES.get((type ?? "").toLowerCase()) ?? "DRAGON";
}
