import { create } from "zustand";
import { persist } from "zustand/middleware";
import { DEFAULT_STATIC_DATA_VERSION, isStaticDataVersion } from "../core/version";
import { isRecord, ownField, pageStorage } from "./storage";

export const APP_STORAGE_KEY = "quillmere-storage";
const MAX_RECENT_ACCOUNTS = 5;

// The account record as `get_summoner` answers it; the whole record is kept.
export interface SummonerData {
  puuid: string;
  game_name: string;
  tag_line: string;
  profile_icon_id: number;
  summoner_level: number;
  [key: string]: unknown;
}

export interface RecentAccount {
  data: SummonerData;
  region: string;
}

export interface AppSavedState {
  summonerData: SummonerData | null;
  selectedRegion: string | null;
  recentAccounts: RecentAccount[];
  dataDragonVersion: string;
  selectedYear: number;
  selectedSplit: number;
}

export interface AppState extends AppSavedState {
  _hasHydrated: boolean;
  setSummonerData: (data: SummonerData, region: string) => void;
  setSummoner: (data: SummonerData, region: string) => void;
  clearSummoner: () => void;
  setDataDragonVersion: (version: string) => void;
  setSelectedSplit: (year: number, split: number) => void;
  setHasHydrated: (flag: boolean) => void;
}

export const appDefaults: AppSavedState = {
  summonerData: null,
  selectedRegion: null,
  recentAccounts: [],
  dataDragonVersion: DEFAULT_STATIC_DATA_VERSION,
  selectedYear: 0,
  selectedSplit: 0,
};

// The pages draw the name and tag as text: an account whose name or tag is anything else would
// fail to draw on every start, so it is never kept.
function isSummonerData(value: unknown): value is SummonerData {
  return (
    isRecord(value) &&
    typeof ownField(value, "puuid") === "string" &&
    typeof ownField(value, "game_name") === "string" &&
    typeof ownField(value, "tag_line") === "string"
  );
}

function isRecentAccount(value: unknown): value is RecentAccount {
  return (
    isRecord(value) &&
    isSummonerData(ownField(value, "data")) &&
    typeof ownField(value, "region") === "string"
  );
}

// Newest first, one entry per puuid, at most five.
function withRecentAccount(list: readonly RecentAccount[], entry: RecentAccount) {
  const rest = list.filter((account) => account.data.puuid !== entry.data.puuid);
  return [entry, ...rest].slice(0, MAX_RECENT_ACCOUNTS);
}

function restoredRecentAccounts(value: unknown): RecentAccount[] | undefined {
  if (!Array.isArray(value)) return undefined;
  const seen = new Set<string>();
  const list: RecentAccount[] = [];
  for (const entry of value) {
    if (!isRecentAccount(entry)) {
      console.warn("Dropped a saved recent account that is not a whole account record");
      continue;
    }
    if (seen.has(entry.data.puuid)) continue;
    seen.add(entry.data.puuid);
    list.push({ data: entry.data, region: entry.region });
  }
  return list.slice(0, MAX_RECENT_ACCOUNTS);
}

const isYear = (value: unknown) => Number.isInteger(value) && (value as number) >= 0;
const isSplit = (value: unknown) =>
  Number.isInteger(value) && (value as number) >= 0 && (value as number) <= 3;

// Member by member over the defaults; a member of the wrong type keeps its default, so a
// damaged record can never put a non-record account or a version that is no version in place.
function restoreAppState(saved: unknown): Partial<AppSavedState> {
  if (!isRecord(saved)) return {};
  const restored: Partial<AppSavedState> = {};
  const summoner = ownField(saved, "summonerData");
  if (summoner === null || isSummonerData(summoner)) restored.summonerData = summoner;
  else if (summoner !== undefined)
    console.warn("Dropped the saved account: it is not a whole account record");
  const region = ownField(saved, "selectedRegion");
  if (region === null || typeof region === "string") restored.selectedRegion = region;
  const recent = restoredRecentAccounts(ownField(saved, "recentAccounts"));
  if (recent) restored.recentAccounts = recent;
  const version = ownField(saved, "dataDragonVersion");
  if (isStaticDataVersion(version)) restored.dataDragonVersion = version;
  const year = ownField(saved, "selectedYear");
  if (isYear(year)) restored.selectedYear = year as number;
  const split = ownField(saved, "selectedSplit");
  if (isSplit(split)) restored.selectedSplit = split as number;
  // An account without a region cannot be asked about, and the reverse is no account.
  if ((restored.summonerData ?? null) === null || (restored.selectedRegion ?? null) === null) {
    delete restored.summonerData;
    delete restored.selectedRegion;
  }
  return restored;
}

// Shared by both pages: created, and restored from local storage, when this module loads.
export const appStore = create<AppState>()(
  persist(
    (set) => {
      const choose = (data: SummonerData, region: string) => {
        if (!isSummonerData(data)) {
          console.warn("Did not keep an account whose name or tag is not text");
          return;
        }
        set((state) => ({
          summonerData: data,
          selectedRegion: region,
          recentAccounts: withRecentAccount(state.recentAccounts, { data, region }),
        }));
      };
      return {
        ...appDefaults,
        _hasHydrated: false,
        setSummonerData: choose,
        setSummoner: choose,
        clearSummoner: () => set({ summonerData: null, selectedRegion: null }),
        setDataDragonVersion: (version) => {
          if (isStaticDataVersion(version)) set({ dataDragonVersion: version });
        },
        setSelectedSplit: (year, split) => set({ selectedYear: year, selectedSplit: split }),
        setHasHydrated: (flag) => set({ _hasHydrated: flag }),
      };
    },
    {
      name: APP_STORAGE_KEY,
      version: 0,
      storage: pageStorage<AppSavedState>(),
      partialize: (state): AppSavedState => ({
        summonerData: state.summonerData,
        selectedRegion: state.selectedRegion,
        recentAccounts: state.recentAccounts,
        dataDragonVersion: state.dataDragonVersion,
        selectedYear: state.selectedYear,
        selectedSplit: state.selectedSplit,
      }),
      merge: (saved, current) => ({ ...current, ...restoreAppState(saved) }),
      // Runs while the store is being created, so it reaches the store through the state
      // it is handed; it also runs after a failed read.
      onRehydrateStorage: (initial) => (_state, error) => {
        if (error) console.error("Could not restore the saved state:", error);
        initial.setHasHydrated(true);
      },
    },
  ),
);
