import { useEffect, useState } from "react";
import { itemDataUrl } from "../../static-data/urls";
import { itemNamesFrom } from "./itemNames";

const EMPTY = new Map<number, string>();

// The item names for the event cards, fetched straight from the static-data service in
// Spanish whatever the page language, each time the view is shown and again on a new version.
// An answer that arrives after the view closed, or for an older version, is dropped.
export function useItemNames(version: string): ReadonlyMap<number, string> {
  const [names, setNames] = useState<{
    version: string;
    names: ReadonlyMap<number, string>;
  } | null>(null);
  useEffect(() => {
    const controller = new AbortController();
    fetch(itemDataUrl(version, "es_MX"), { signal: controller.signal })
      .then((reply) => {
        if (!reply.ok) throw new Error(`HTTP ${reply.status}`);
        return reply.json();
      })
      .then((document: unknown) => {
        if (!controller.signal.aborted) setNames({ version, names: itemNamesFrom(document) });
      })
      .catch((error: unknown) => {
        if (!controller.signal.aborted) console.error("Error fetching item names:", error);
      });
    return () => controller.abort();
  }, [version]);
  // Names of an earlier version stay until the new ones arrive, as a failed fetch keeps them.
  return names?.names ?? EMPTY;
}
