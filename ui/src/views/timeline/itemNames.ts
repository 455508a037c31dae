import { field, isRecord } from "../../core/records/matchRecord";

// Item id → name from the static item document. Keys are read as integers; names stay text
// and are only ever shown as text.
export function itemNamesFrom(document: unknown): Map<number, string> {
  const names = new Map<number, string>();
  const data = field(document, "data");
  if (!isRecord(data)) return names;
  for (const key of Object.keys(data)) {
    if (!/^\d+$/.test(key)) continue;
    const name = field(data[key], "name");
    if (typeof name === "string") names.set(Number(key), name);
  }
  return names;
}
