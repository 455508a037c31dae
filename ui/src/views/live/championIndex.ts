import { useMemo } from "react";
import { useChampionsData } from "../../queries/staticData";
import type { ChampionRecord, ChampionsDocument } from "../../static-data/types";
import { appStore } from "../../stores/appStore";

export interface ChampionLookup {
  byId(id: number): ChampionRecord | undefined;
  version: string;
}

// One pass over the static champion list per document, so every row's look-up is a map read.
function indexChampions(document: ChampionsDocument | undefined): Map<number, ChampionRecord> {
  const index = new Map<number, ChampionRecord>();
  if (!document) return index;
  for (const champion of Object.values(document)) {
    const key = Number(champion?.key);
    if (Number.isFinite(key) && !index.has(key)) index.set(key, champion);
  }
  return index;
}

export function useChampionLookup(): ChampionLookup {
  const { data } = useChampionsData();
  const version = appStore((state) => state.dataDragonVersion);
  return useMemo(() => {
    const index = indexChampions(data);
    return { byId: (id: number) => (id > 0 ? index.get(id) : undefined), version };
  }, [data, version]);
}
