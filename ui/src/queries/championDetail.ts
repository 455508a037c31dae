import { useQuery } from "@tanstack/react-query";
import { services } from "../core/services";
import { fetchDataMap, ownEntry } from "../static-data/documents";
import { useStaticDataParams } from "./staticData";
import { championDetailUrl } from "../static-data/urls";
import { addressVersion } from "../core/version";
import { DAY } from "./staleTimes";

export interface AbilityRecord {
  id?: string;
  name?: string;
  description?: string;
  image?: { full?: string };
}

export interface ChampionDetailRecord {
  passive?: AbilityRecord;
  spells?: AbilityRecord[];
  [member: string]: unknown;
}

/** An ability image of the static-data service ("passive" or "spell" folder); the document's
 *  file name is one path segment. */
export function abilityImageUrl(
  folder: "passive" | "spell",
  file: unknown,
  version?: string | null,
): string {
  if (typeof file !== "string" || file === "") return "";
  return `${services.staticData}/cdn/${addressVersion(version)}/img/${folder}/${encodeURIComponent(file)}`;
}

export const championDetailKey = (assetId: string | undefined, version: string, locale: string) =>
  ["champion-detail", assetId, version, locale] as const;

export const ITEM_PLACEHOLDER = `${services.staticData}/cdn/14.5.1/img/item/0.png`;

export function useChampionDetail(assetId: string | undefined) {
  const { version, locale } = useStaticDataParams();
  return useQuery({
    queryKey: championDetailKey(assetId, version, locale),
    queryFn: async ({ signal }) => {
      const data = await fetchDataMap<ChampionDetailRecord>(
        championDetailUrl(assetId ?? "", version, locale),
        "Failed to fetch champion detail",
        signal,
      );
      const record = ownEntry(data, assetId ?? "");
      if (!record) throw new Error("Failed to fetch champion detail");
      return record;
    },
    enabled: Boolean(assetId),
    staleTime: DAY,
  });
}
