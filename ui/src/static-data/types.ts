// Records of the static-data service as the views read them; the documents carry many more
// members, which are kept as they come.
export interface ChampionRecord {
  id: string;
  key: string;
  name: string;
  title?: string;
  tags?: string[];
  [member: string]: unknown;
}

export interface ItemRecord {
  name: string;
  description?: string;
  plaintext?: string;
  gold?: { base: number; total: number; sell: number; purchasable: boolean };
  [member: string]: unknown;
}

// Maps keyed by ids the backend sends: null-prototype objects, so that a key such as
// "constructor" finds nothing instead of an Object.prototype member.
export type ChampionsDocument = Readonly<Record<string, ChampionRecord>>;
export type ItemsDocument = Readonly<Record<string, ItemRecord>>;
