import { useQuery } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { appStore } from "../stores/appStore";
import { fetchDataMap } from "../static-data/documents";
import type { ChampionRecord, ItemRecord } from "../static-data/types";
import { championDataUrl, itemDataUrl } from "../static-data/urls";
import { addressVersion, staticDataLocale } from "../core/version";
import { DAY } from "./staleTimes";

export const championsDataKey = (version: string, locale: string) =>
  ["champions-data", version, locale] as const;
export const itemsDataKey = (version: string, locale: string) =>
  ["items-data", version, locale] as const;

// The version and locale every static-data query of a view uses: the stored version and
// the active interface language.
export function useStaticDataParams() {
  const version = addressVersion(appStore((state) => state.dataDragonVersion));
  const { i18n } = useTranslation();
  return { version, locale: staticDataLocale(i18n.language) };
}

export function useChampionsData() {
  const { version, locale } = useStaticDataParams();
  return useQuery({
    queryKey: championsDataKey(version, locale),
    queryFn: ({ signal }) =>
      fetchDataMap<ChampionRecord>(
        championDataUrl(version, locale),
        "Failed to fetch champions data",
        signal,
      ),
    staleTime: DAY,
    // The documents are large and replaced whole; comparing them member by member is waste.
    structuralSharing: false,
  });
}

export function useItemsData() {
  const { version, locale } = useStaticDataParams();
  return useQuery({
    queryKey: itemsDataKey(version, locale),
    queryFn: ({ signal }) =>
      fetchDataMap<ItemRecord>(itemDataUrl(version, locale), "Failed to fetch items data", signal),
    staleTime: DAY,
    structuralSharing: false,
  });
}
