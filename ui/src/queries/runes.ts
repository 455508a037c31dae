import { useQuery, type QueryClient } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import type { CommandArgs } from "../core/commands";
import { appStore } from "../stores/appStore";
import { runesDataUrl } from "../static-data/urls";
import { addressVersion } from "../core/version";
import {
  filterClientPages,
  importTarget,
  readRuneTrees,
  type ImportTarget,
  type RunePageRecord,
} from "../core/records/runes";
import { DAY, MINUTE } from "./staleTimes";

export interface ClientRunePages {
  pages: RunePageRecord[];
  /** The client's page an import will replace, when one is known. */
  target: ImportTarget | null;
}

const EMPTY: ClientRunePages = { pages: [], target: null };

const CHAMPION_RUNES = "champion-runes";
export const championRunesKey = (championId: number, position: string) =>
  [CHAMPION_RUNES, championId, position] as const;

/** Asks the client's pages again for every position of the champion. */
export const invalidateChampionRunes = (queryClient: QueryClient, championId: number) =>
  queryClient.invalidateQueries({ queryKey: [CHAMPION_RUNES, championId] });

/** Writes a rune page into the game client: over `pageId` when given, else over a page the
 *  backend picks. The caller asks the client's pages again once it is written. */
export const importRunePage = (page: CommandArgs<"import_rune_page">) =>
  callCommand("import_rune_page", page);

export const runesDataKey = (version: string) => ["runes-data", version] as const;

async function fetchChampionRunes(championId: number, position: string): Promise<ClientRunePages> {
  if (!(championId > 0)) return EMPTY;
  const answer: unknown = await callCommand("get_champion_runes", { championId, position });
  const log = (...parts: unknown[]) => console.log(...parts);
  if (Array.isArray(answer)) {
    log("[useChampionRunes] raw keys:", Object.keys(answer));
  }
  log("[useChampionRunes] snippet:", (JSON.stringify(answer) ?? "").slice(0, 500));
  const pages = filterClientPages(answer, log);
  log("[useChampionRunes] páginas parseadas:", pages.length, pages);
  return { pages, target: importTarget(answer) };
}

export function useChampionRunes(championId: number, position: string, enabled = true) {
  return useQuery({
    queryKey: championRunesKey(championId, position),
    queryFn: () => fetchChampionRunes(championId, position),
    enabled: enabled && championId > 0,
    staleTime: 5 * MINUTE,
    retry: 1,
  });
}

export function useRunesData() {
  const version = addressVersion(appStore((state) => state.dataDragonVersion));
  return useQuery({
    queryKey: runesDataKey(version),
    queryFn: async ({ signal }) => {
      const reply = await fetch(runesDataUrl(version), { signal });
      if (!reply.ok) throw new Error("Failed to fetch runes data");
      return readRuneTrees(await reply.json());
    },
    staleTime: DAY,
  });
}
