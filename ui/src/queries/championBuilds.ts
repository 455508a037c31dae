import { useQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import { readItemSets } from "../core/records/summoner";
import { useStaticDataParams } from "./staticData";
import { DAY } from "./staleTimes";

export const championBuildsKey = (assetId: string | undefined, version: string, locale: string) =>
  ["champion-builds", assetId, version, locale] as const;

// A rejected call is a failure, not an empty answer: the query keeps no data, so the next
// opening asks again instead of showing "no builds" for a day.
export function useChampionBuilds(assetId: string | undefined) {
  const { version, locale } = useStaticDataParams();
  return useQuery({
    queryKey: championBuildsKey(assetId, version, locale),
    queryFn: async () => {
      try {
        return readItemSets(
          await callCommand("get_champion_builds", { championId: assetId ?? "", version, locale }),
        );
      } catch (error) {
        console.error("Error al cargar las builds:", error);
        throw error;
      }
    },
    enabled: Boolean(assetId),
    staleTime: DAY,
    retry: 1,
  });
}
