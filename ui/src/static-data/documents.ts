import type { ChampionRecord, ChampionsDocument } from "./types";

// Fetches a static-data document and gives its `data` member as a null-prototype map; any
// reply that is not a success, or a document without a `data` map, fails with `failure`.
export async function fetchDataMap<T>(
  url: string,
  failure: string,
  signal?: AbortSignal,
): Promise<Readonly<Record<string, T>>> {
  const reply = await fetch(url, { signal });
  if (!reply.ok) throw new Error(failure);
  const document: unknown = await reply.json().catch(() => undefined);
  const data =
    typeof document === "object" && document !== null
      ? (document as { data?: unknown }).data
      : undefined;
  if (typeof data !== "object" || data === null || Array.isArray(data)) throw new Error(failure);
  return Object.assign(Object.create(null) as Record<string, T>, data);
}

// A record of a map keyed by outside ids, never a member inherited from Object.prototype.
export function ownEntry<T>(map: Readonly<Record<string, T>> | null | undefined, key: string) {
  return map && Object.hasOwn(map, key) ? map[key] : undefined;
}

// The first champion whose numeric `key` equals the id.
export function findChampionByKey(
  champions: ChampionsDocument | null | undefined,
  id: number,
): ChampionRecord | undefined {
  if (!champions) return undefined;
  for (const champion of Object.values(champions)) {
    if (Number(champion?.key) === id) return champion;
  }
  return undefined;
}
