import type { TranslationKey } from "../i18n/keys";

// The regions the pages offer, in the order the region selects list them. `value` is the
// platform id sent to the backend unchanged.
export interface Region {
  value: string;
  tag: string;
  labelKey: TranslationKey;
}

export const regions: readonly Region[] = Object.freeze([
  { value: "br1", tag: "BR", labelKey: "regions.br" },
  { value: "eun1", tag: "EUN", labelKey: "regions.eun" },
  { value: "euw1", tag: "EUW", labelKey: "regions.euw" },
  { value: "jp1", tag: "JP", labelKey: "regions.jp" },
  { value: "kr", tag: "KR", labelKey: "regions.kr" },
  { value: "la1", tag: "LAN", labelKey: "regions.la1" },
  { value: "la2", tag: "LAS", labelKey: "regions.la2" },
  { value: "na1", tag: "NA", labelKey: "regions.na" },
  { value: "oc1", tag: "OCE", labelKey: "regions.oc" },
  { value: "tr1", tag: "TR", labelKey: "regions.tr" },
  { value: "ru", tag: "RU", labelKey: "regions.ru" },
]);

export const defaultRegion = "la1";

// A Map, not an object: region values come from storage and the backend, and a value such as
// "constructor" must not find a prototype member.
const byValue = new Map(regions.map((region) => [region.value, region]));

export function findRegion(value: string | null | undefined): Region | undefined {
  return value == null ? undefined : byValue.get(value);
}

// "la1" gives "#LAN"; a value outside the list comes back unchanged, without "#".
export function regionTag(value: string): string {
  const region = byValue.get(value);
  return region ? `#${region.tag}` : value;
}
