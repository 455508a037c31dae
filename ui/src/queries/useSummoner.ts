import { useMutation } from "@tanstack/react-query";
import { toast } from "sonner";
import { callCommand } from "../core/bridge";
import { appStore, isSummonerData } from "../stores/appStore";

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
    mutationFn: ({ region, gameName, tagLine }: SummonerSearch) =>
      callCommand("get_summoner", { region, gameName, tagLine }),
    onSuccess: (answer, { region }) => {
      // Views key everything by the account's puuid: an answer without one is no account.
      if (isSummonerData(answer)) {
        appStore.getState().setSummonerData(answer, region);
        const name = typeof answer.game_name === "string" ? answer.game_name : "";
        toast.success(`¡Bienvenido, ${name}!`);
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
