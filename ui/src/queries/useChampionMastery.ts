import { useQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import type { ChampionMasteryEntry } from "../core/records/summoner";

// The account's champion mastery; a rejection is logged and read as no mastery.
export function useChampionMastery(region: string | null, puuid: string | undefined) {
  return useQuery<ChampionMasteryEntry[]>({
    queryKey: ["champion-mastery", region, puuid],
    queryFn: async () => {
      try {
        const answer = await callCommand("get_champion_mastery", { region: region ?? "", puuid: puuid ?? "" });
        return Array.isArray(answer) ? answer : [];
      } catch (error) {
        console.error("Error al cargar la maestría:", error);
        return [];
      }
    },
    enabled: Boolean(region && puuid),
    staleTime: 30 * 60_000,
  });
}
