import { useMutation } from "@tanstack/react-query";
import { toast } from "sonner";
import { callCommand } from "../core/bridge";
import { readSummonerRecord } from "../core/records/summoner";
import { appStore } from "../stores/appStore";

export interface SummonerSearch {
  region: string;
  gameName: string;
  tagLine: string;
}

// The chosen account and the account search. The search's notices are Spanish in both
// interface languages.
export function useSummoner() {
  const summonerData = appStore((state) => state.summonerData);
  const selectedRegion = appStore((state) => state.selectedRegion);
  const clearSummoner = appStore((state) => state.clearSummoner);

  const searchMutation = useMutation({
    mutationFn: async ({ region, gameName, tagLine }: SummonerSearch) =>
      readSummonerRecord(await callCommand("get_summoner", { region, gameName, tagLine })),
    onSuccess: (answer, { region }) => {
      if (answer) {
        appStore.getState().setSummonerData(answer, region);
        toast.success(`¡Bienvenido, ${answer.game_name}!`);
      } else {
        toast.error("No se encontró el invocador. Verifica el nombre y tag.");
      }
    },
    onError: (error) => {
      console.error("Error al buscar invocador:", error);
      toast.error(`Error: ${error instanceof Error ? error.message : String(error)}`);
    },
  });

  return { summonerData, selectedRegion, clearSummoner, searchMutation };
}
