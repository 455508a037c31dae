// The game client's rune pages and the static rune trees, read from their answers. Only whole
// pages survive: an import of a page with a missing perk would be refused by the client.
import { finite, isRecord, list, member, text } from "./read";

export interface RunePageRecord {
  primaryStyleId: number;
  subStyleId: number;
  selectedPerkIds: number[];
  games: number;
  winRate: number;
}

const RUNE_PAGE_PREFIX = "Quillmere — ";
export const runePageName = (champName: string) => `${RUNE_PAGE_PREFIX}${champName}`;

type Log = (...parts: unknown[]) => void;

const perkId = (value: unknown) => (typeof value === "number" ? value : Number(value));

export function filterClientPages(answer: unknown, log: Log = () => undefined): RunePageRecord[] {
  if (!Array.isArray(answer)) {
    log("[useChampionRunes] respuesta no es array:", typeof answer, answer);
    return [];
  }
  const pages: RunePageRecord[] = [];
  for (const element of answer) {
    if (!isRecord(element)) continue;
    const selected = member(element, "selectedPerkIds");
    const alternative = member(element, "perks");
    const perks = Array.isArray(selected)
      ? selected
      : Array.isArray(alternative)
        ? alternative
        : [];
    const primary = finite(
      member(element, "primaryStyleId") ?? member(element, "primaryPerkStyleId"),
    );
    const secondary = finite(
      member(element, "subStyleId") ?? member(element, "secondaryPerkStyleId"),
    );
    const nine = perks.slice(0, 9).map(perkId);
    // A perk that is no whole number would be sent as null and refused by the import.
    if (perks.length < 9 || primary === 0 || secondary === 0 || !nine.every(Number.isSafeInteger)) {
      log(
        "[useChampionRunes] entrada inválida:",
        member(element, "name"),
        perks.length,
        primary,
        secondary,
      );
      continue;
    }
    if (member(element, "isEditable") === false) continue;
    pages.push({
      primaryStyleId: primary,
      subStyleId: secondary,
      selectedPerkIds: nine,
      games: 0,
      winRate: 0,
    });
    if (pages.length === 5) break;
  }
  return pages;
}

export interface ImportTarget {
  id: number;
  name: string;
}

// The page an import replaces, by the backend's own rule: one this program wrote before when one
// is editable, else the first editable page. Only pages marked editable with a whole id count.
export function importTarget(answer: unknown): ImportTarget | null {
  if (!Array.isArray(answer)) return null;
  const editable = answer.filter(
    (page): page is Record<string, unknown> =>
      isRecord(page) && member(page, "isEditable") === true,
  );
  const usable = (page: Record<string, unknown>) => Number.isSafeInteger(member(page, "id"));
  const ours = editable.find(
    (page) => usable(page) && text(member(page, "name")).startsWith(RUNE_PAGE_PREFIX),
  );
  const chosen = ours ?? editable[0];
  if (!chosen || !usable(chosen)) return null;
  return { id: member(chosen, "id") as number, name: text(member(chosen, "name")) };
}

export interface RuneRecord {
  id: number;
  icon: string;
  name: string;
}
export interface RuneTree extends RuneRecord {
  slots: { runes: RuneRecord[] }[];
}

function readRune(value: unknown): RuneRecord | undefined {
  if (!isRecord(value)) return undefined;
  const id = member(value, "id");
  if (typeof id !== "number") return undefined;
  const icon = member(value, "icon");
  const name = member(value, "name");
  return { id, icon: text(icon), name: text(name) };
}

export function readRuneTrees(document: unknown): RuneTree[] {
  if (!Array.isArray(document)) return [];
  return document.flatMap((tree) => {
    const base = readRune(tree);
    if (!base || !isRecord(tree)) return [];
    const slots = member(tree, "slots");
    return [
      {
        ...base,
        slots: list(slots).map((slot) => ({
          runes: list(member(slot, "runes")).flatMap((rune) => readRune(rune) ?? []),
        })),
      },
    ];
  });
}
