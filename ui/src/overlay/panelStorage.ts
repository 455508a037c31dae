// Places and hidden flags of the overlay's panels in local storage, which both pages share.
// Storage may be unavailable or hold anything: every failure counts as no entry.

const PANEL_POS_PREFIX = "overlay-panel-pos:";
const PANEL_COLLAPSED_PREFIX = "overlay-panel-collapsed:";
export const PANEL_KEYS = ["clock", "ally", "enemy", "events"] as const;
export type PanelKey = (typeof PANEL_KEYS)[number];

export interface Place {
  x: number;
  y: number;
}

type Store = Pick<Storage, "getItem" | "setItem" | "removeItem" | "key" | "length">;

const storage = (): Store | undefined => {
  try {
    return window.localStorage;
  } catch {
    return undefined;
  }
};

export function readPlace(key: string, store: Store | undefined = storage()): Place | null {
  try {
    const raw = store?.getItem(PANEL_POS_PREFIX + key);
    if (raw == null) return null;
    const value: unknown = JSON.parse(raw);
    if (typeof value !== "object" || value === null) return null;
    const { x, y } = value as { x?: unknown; y?: unknown };
    // JSON reads 1e400 as Infinity: only finite numbers are a place.
    return Number.isFinite(x) && Number.isFinite(y) ? { x: x as number, y: y as number } : null;
  } catch {
    return null;
  }
}

export function writePlace(key: string, place: Place, store: Store | undefined = storage()) {
  try {
    store?.setItem(PANEL_POS_PREFIX + key, JSON.stringify({ x: place.x, y: place.y }));
  } catch {
    // The running page keeps the place; it is only not kept for the next start.
  }
}

export function readCollapsed(key: string, store: Store | undefined = storage()): boolean {
  try {
    return store?.getItem(PANEL_COLLAPSED_PREFIX + key) === "1";
  } catch {
    return false;
  }
}

export function writeCollapsed(
  key: string,
  collapsed: boolean,
  store: Store | undefined = storage(),
) {
  try {
    if (collapsed) store?.setItem(PANEL_COLLAPSED_PREFIX + key, "1");
    else store?.removeItem(PANEL_COLLAPSED_PREFIX + key);
  } catch {
    // As above.
  }
}

/** Removes every entry whose key begins with one of the prefixes, and nothing else. */
function removeEntries(prefixes: readonly string[], store: Store | undefined = storage()) {
  try {
    if (!store) return;
    const doomed: string[] = [];
    for (let index = 0; index < store.length; index++) {
      const key = store.key(index);
      if (key !== null && prefixes.some((prefix) => key.startsWith(prefix))) doomed.push(key);
    }
    for (const key of doomed) store.removeItem(key);
  } catch {
    // As above.
  }
}

export const showAllPanels = (store?: Store) =>
  removeEntries([PANEL_COLLAPSED_PREFIX], store ?? storage());
export const resetPanels = (store?: Store) =>
  removeEntries([PANEL_POS_PREFIX, PANEL_COLLAPSED_PREFIX], store ?? storage());

export const TEAM_PANEL_WIDTH = 190;
const EDGE = 12;

/** Where each panel goes when none is stored, for a page of the given inner size. */
export function defaultPlace(key: PanelKey, width: number, height: number): Place {
  switch (key) {
    case "clock":
      return { x: Math.round(width / 2) - 70, y: EDGE };
    case "ally":
      return { x: EDGE, y: EDGE };
    case "enemy":
      return { x: width - TEAM_PANEL_WIDTH - EDGE, y: EDGE };
    case "events":
      return { x: EDGE, y: height - Math.round(height * 0.4) - EDGE };
  }
}

/** Keeps a dragged panel inside the page; a panel larger than the page sticks to its corner. */
export function clampPlace(
  place: Place,
  panel: { width: number; height: number },
  page: { width: number; height: number },
): Place {
  const clamp = (value: number, max: number) => Math.min(Math.max(0, value), Math.max(0, max));
  return {
    x: clamp(place.x, page.width - panel.width),
    y: clamp(place.y, page.height - panel.height),
  };
}
