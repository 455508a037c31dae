import type { TranslationTree } from "../types";

/** Every leaf of a tree under its dotted key path, in tree order. */
export function flatten(tree: TranslationTree, prefix = ""): Map<string, unknown> {
  const out = new Map<string, unknown>();
  for (const [name, value] of Object.entries(tree)) {
    const key = prefix ? `${prefix}.${name}` : name;
    if (value !== null && typeof value === "object") {
      for (const [k, v] of flatten(value, key)) out.set(k, v);
    } else {
      out.set(key, value);
    }
  }
  return out;
}

const placeholderPattern = /\{\{\s*([^{}\s]+)\s*\}\}/g;

/** The placeholder names of a text, sorted, repeats kept. */
export function placeholders(text: string): string[] {
  return [...text.matchAll(placeholderPattern)].map((m) => m[1]).sort();
}

/** The text with its well-formed placeholders removed. */
export function withoutPlaceholders(text: string): string {
  return text.replace(placeholderPattern, "");
}
