import { useQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import { readChampionMastery, type ChampionMasteryEntry } from "../core/records/summoner";
import { MINUTE } from "./staleTimes";

export const championMasteryKey = (region: string | null, puuid: string | undefined) =>
  ["champion-mastery", region, puuid] as const;

// The account's champion mastery; a rejection is logged and read as no mastery.
export function useChampionMastery(region: string | null, puuid: string | undefined) {
  return useQuery<ChampionMasteryEntry[]>({
    queryKey: championMasteryKey(region, puuid),
    queryFn: async () => {
      try {
        return readChampionMastery(
          await callCommand("get_champion_mastery", { region: region ?? "", puuid: puuid ?? "" }),
        );
      } catch (error) {
        console.error("Error al cargar la maestría:", error);
        return [];
      }
    },
    enabled: Boolean(region && puuid),
    staleTime: 30 * MINUTE,
  });
}
