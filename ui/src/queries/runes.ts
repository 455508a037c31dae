import { useQuery } from "@tanstack/react-query";
import { callCommand } from "../core/bridge";
import { appStore } from "../stores/appStore";
import { runesDataUrl } from "../static-data/urls";
import { addressVersion } from "../core/version";
import { filterClientPages, importTarget, type ImportTarget, type RunePageRecord } from "../views/live/liveRules";

const FIVE_MINUTES = 5 * 60 * 1000;
const DAY = 24 * 60 * 60 * 1000;

export interface ClientRunePages {
  pages: RunePageRecord[];
  /** The client's page an import will replace, when one is known. */
  target: ImportTarget | null;
}

const EMPTY: ClientRunePages = { pages: [], target: null };

export const championRunesKey = (championId: number, position: string) =>
  ["champion-runes", championId, position] as const;

export async function fetchChampionRunes(championId: number, position: string): Promise<ClientRunePages> {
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
    staleTime: FIVE_MINUTES,
    retry: 1,
  });
}

export interface RuneRecord {
  id: number;
  icon: string;
  name: string;
}
export interface RuneTree extends RuneRecord {
  slots: { runes: RuneRecord[] }[];
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const own = (record: Record<string, unknown>, key: string): unknown =>
  Object.hasOwn(record, key) ? record[key] : undefined;

function readRune(value: unknown): RuneRecord | undefined {
  if (!isObject(value)) return undefined;
  const id = own(value, "id");
  if (typeof id !== "number") return undefined;
  const icon = own(value, "icon");
  const name = own(value, "name");
  return { id, icon: typeof icon === "string" ? icon : "", name: typeof name === "string" ? name : "" };
}

export function readRuneTrees(document: unknown): RuneTree[] {
  if (!Array.isArray(document)) return [];
  return document.flatMap((tree) => {
    const base = readRune(tree);
    if (!base || !isObject(tree)) return [];
    const slots = own(tree, "slots");
    return [
      {
        ...base,
        slots: (Array.isArray(slots) ? slots : []).map((slot) => {
          const runes = isObject(slot) ? own(slot, "runes") : undefined;
          return { runes: (Array.isArray(runes) ? runes : []).flatMap((rune) => readRune(rune) ?? []) };
        }),
      },
    ];
  });
}

export function useRunesData() {
  const version = addressVersion(appStore((state) => state.dataDragonVersion));
  return useQuery({
    queryKey: ["runes-data", version],
    queryFn: async ({ signal }) => {
      const reply = await fetch(runesDataUrl(version), { signal });
      if (!reply.ok) throw new Error("Failed to fetch runes data");
      return readRuneTrees(await reply.json());
    },
    staleTime: DAY,
  });
}
