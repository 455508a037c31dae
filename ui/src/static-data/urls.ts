import { services } from "../core/services";
import { championAssetId } from "./assetIds";
import { addressVersion, type StaticDataLocale } from "../core/version";

// Address builders for the static-data service and the community mirror. Every value that
// comes from the backend or a document is encoded as one path segment, so it can name a file
// but never change which path is asked for.
const segment = (value: string | number) => encodeURIComponent(String(value));

const LOCALE_PATTERN = /^[a-z]{2}_[A-Z]{2}$/;
const localeOf = (locale: string | undefined, fallback: StaticDataLocale) =>
  locale && LOCALE_PATTERN.test(locale) ? locale : fallback;

const staticData = (path: string) => `${services.staticData}${path}`;
const mirror = (path: string) => `${services.communityMirror}${path}`;

export const versionListUrl = () => staticData("/api/versions.json");

export const profileIconUrl = (iconId: number | string, version?: string | null) =>
  staticData(`/cdn/${addressVersion(version)}/img/profileicon/${segment(iconId)}.png`);

export const championIconUrl = (nameOrId: string, version?: string | null) =>
  staticData(
    `/cdn/${addressVersion(version)}/img/champion/${segment(championAssetId(nameOrId))}.png`,
  );

export const championSplashUrl = (nameOrId: string, skin: number = 0) =>
  staticData(`/cdn/img/champion/splash/${segment(championAssetId(nameOrId))}_${segment(skin)}.jpg`);

export const itemIconUrl = (itemId: number | string, version?: string | null) =>
  staticData(`/cdn/${addressVersion(version)}/img/item/${segment(itemId)}.png`);

export const spellIconUrl = (spellKey: string, version?: string | null) =>
  staticData(`/cdn/${addressVersion(version)}/img/spell/${segment(spellKey)}.png`);

// A document's own image path ("perk-images/Styles/..."): its folders are kept, dot segments
// are dropped.
export const staticImageUrl = (path: string) =>
  staticData(
    `/cdn/img/${path
      .split("/")
      .filter((part) => part !== "" && part !== "." && part !== "..")
      .map(segment)
      .join("/")}`,
  );

export const itemDataUrl = (version?: string | null, locale: string = "es_MX") =>
  staticData(`/cdn/${addressVersion(version)}/data/${localeOf(locale, "es_MX")}/item.json`);

export const championDataUrl = (version?: string | null, locale: string = "es_MX") =>
  staticData(`/cdn/${addressVersion(version)}/data/${localeOf(locale, "es_MX")}/champion.json`);

export const championDetailUrl = (assetId: string, version?: string | null, locale = "es_MX") =>
  staticData(
    `/cdn/${addressVersion(version)}/data/${localeOf(locale, "es_MX")}/champion/${segment(assetId)}.json`,
  );

export const runesDataUrl = (version?: string | null) =>
  staticData(`/cdn/${addressVersion(version)}/data/en_US/runesReforged.json`);

// --- Community mirror.

export const baronIconUrl = () =>
  mirror("/latest/game/assets/characters/sru_baron/hud/baron_circle.png");

const CREST_TIERS = new Set([
  "unranked",
  "iron",
  "bronze",
  "silver",
  "gold",
  "platinum",
  "diamond",
  "master",
  "grandmaster",
  "challenger",
]);
const CREST_FOLDER =
  "/latest/plugins/rcp-fe-lol-static-assets/global/default/images/ranked-mini-crests";

export function rankCrestUrl(tier?: string | null): string {
  const lower = (tier ?? "").toLowerCase();
  if (lower === "emerald") return mirror(`${CREST_FOLDER}/emerald.svg`);
  return mirror(`${CREST_FOLDER}/${CREST_TIERS.has(lower) ? lower : "unranked"}.png`);
}

export function remoteEmblemUrl(tier?: string | null): string {
  if (!tier || tier.toLowerCase() === "unranked") return "";
  return mirror(
    `/14.10/plugins/rcp-fe-lol-static-assets/global/default/images/ranked-emblem/emblem-${segment(tier.toLowerCase())}.png`,
  );
}

export function roleIconUrl(position?: string | null): string {
  const lower = (position ?? "").toLowerCase();
  if (lower === "" || lower === "none") return "";
  const role = lower === "support" ? "utility" : lower;
  return mirror(
    `/latest/plugins/rcp-fe-lol-static-assets/global/default/images/honor/roleicon_${segment(role)}.png`,
  );
}
