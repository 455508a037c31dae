import type { TranslationKey, Translate } from "../i18n/keys";

// Positions as the backend and the game report them, and their display keys.
const ROLE_KEYS = new Map<string, TranslationKey>([
  ["TOP", "common.roles.top"],
  ["JUNGLE", "common.roles.jungle"],
  ["MIDDLE", "common.roles.mid"],
  ["BOTTOM", "common.roles.adc"],
  ["UTILITY", "common.roles.support"],
  ["ALL", "common.all"],
]);

// The translation key that names a position, or none for a position shown unchanged.
export function roleLabelKey(position: string | null | undefined): TranslationKey | undefined {
  return position ? ROLE_KEYS.get(position) : undefined;
}

// A position's display name: translated for the five roles and "ALL", else unchanged.
export function roleLabel(position: string, translate: Translate): string {
  const key = roleLabelKey(position);
  return key ? translate(key) : position;
}

export function displayRole(position: string): string {
  return position.toUpperCase() === "UTILITY" ? "SUPPORT" : position;
}

// Whether a position names a role the player can play. The game reports "Invalid" for games
// whose position it could not settle (remakes, some queues): a fact about the game, no role.
export function isPlayedRole(position: unknown): position is string {
  return typeof position === "string" && position !== "" && position.toUpperCase() !== "INVALID";
}
