import { es } from "./es";

// The dotted paths of a tree's leaves.
type Leaves<T, Prefix extends string = ""> = {
  [K in keyof T & string]: T[K] extends string ? `${Prefix}${K}` : Leaves<T[K], `${Prefix}${K}.`>;
}[keyof T & string];

// A plural family ("x_one", "x_other") is looked up by its base name with a count.
type PluralBase<K extends string> =
  K extends `${infer Base}_${"zero" | "one" | "two" | "few" | "many" | "other"}` ? Base : never;

type SpanishLeaf = Leaves<typeof es>;

/** Every key the Spanish tree defines, plural families also by their base name. */
export type TranslationKey = SpanishLeaf | PluralBase<SpanishLeaf>;

/** A tree of the same members as the Spanish one, each leaf any text. */
export type TreeShape<T> = {
  readonly [K in keyof T]: T[K] extends string ? string : TreeShape<T[K]>;
};

/** The translator as rule modules receive it: known keys only. */
export type Translate = (key: TranslationKey, options?: Record<string, unknown>) => string;

const PLURAL_SUFFIX = /_(zero|one|two|few|many|other)$/;

function collect(tree: object, prefix: string, into: Set<string>) {
  for (const [name, value] of Object.entries(tree)) {
    const key = `${prefix}${name}`;
    if (typeof value === "string") {
      into.add(key);
      into.add(key.replace(PLURAL_SUFFIX, ""));
    } else if (value !== null && typeof value === "object") {
      collect(value, `${key}.`, into);
    }
  }
  return into;
}

const KNOWN: ReadonlySet<string> = collect(es, "", new Set());

/** Whether a text built at run time names a key of the Spanish tree. */
export const isTranslationKey = (text: string): text is TranslationKey => KNOWN.has(text);

/** The key a text built at run time names, or `fallback` when the tree has no such key. */
export const knownKey = (text: string, fallback: TranslationKey): TranslationKey =>
  isTranslationKey(text) ? text : fallback;

/**
 * A lookup from names that come from outside to the keys `prefix + name`, for the names listed
 * only; the compiler checks each listed key where it is used.
 */
export function keysByName<const Name extends string, const Prefix extends string>(
  prefix: Prefix,
  names: readonly Name[],
): ReadonlyMap<string, `${Prefix}${Name}`> {
  return new Map(names.map((name) => [name, `${prefix}${name}` as `${Prefix}${Name}`]));
}
