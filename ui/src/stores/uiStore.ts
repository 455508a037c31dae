import { create } from "zustand";
import { persist } from "zustand/middleware";
// The initialised instance, not the bare library: restoring this store applies the saved
// language, so the translations must be set up first however the build orders the modules.
import i18next from "../i18n";
import { appStore, type AppState } from "./appStore";
import { isRecord, ownField, pageStorage } from "./storage";

export const UI_STORAGE_KEY = "quillmere-ui-storage";

export type DialogView =
  | "none"
  | "championDetail"
  | "matchDetail"
  | "matchTimeline"
  | "combatRating"
  | "memeReport"
  | "scoringHelp"
  | "settings"
  | "releaseNotes";

export type Language = "es" | "en";

// Records the dialog views receive from the views that open them; their fields belong to the
// views' own modules.
export type SelectedMatch = Record<string, unknown>;
// A season record of one champion (a dashboard top-champion entry, or zeros for one never played).
export type SelectedChampion = Record<string, unknown>;
export type SelectedRankedSummary = Record<string, unknown>;

export interface UiSavedState {
  releaseNotes: string | null;
  releaseNotesVersion: string | null;
  lastSeenReleaseVersion: string | null;
  sidebarCollapsed: boolean;
  language: Language;
  resolution: string;
  overlayShortcut: string;
  overlayEditShortcut: string;
}

export interface UiState extends UiSavedState {
  activeView: DialogView;
  navigationStack: DialogView[];
  selectedChampion: SelectedChampion | null;
  selectedMatch: SelectedMatch | null;
  selectedMatchTimelinePuuid: string | null;
  selectedRankedSummary: SelectedRankedSummary | null;
  userRankTier: string | null;

  openChampionDetail: (champion: SelectedChampion) => void;
  openMatchDetail: (match: SelectedMatch) => void;
  openMatchTimeline: (match: SelectedMatch, puuid?: string | null) => void;
  openCombatRating: (summary: SelectedRankedSummary) => void;
  openMemeReport: () => void;
  openScoringHelp: () => void;
  openSettings: () => void;
  openReleaseNotes: (notes: string | null) => void;
  setMatchTimelinePuuid: (puuid: string | null) => void;
  goBack: () => void;
  closeAllModals: () => void;
  setReleaseNotes: (notes: string | null, version: string | null) => void;
  markReleaseSeen: (version: string) => void;
  setLanguage: (language: Language) => void;
  setResolution: (resolution: string) => void;
  setOverlayShortcut: (shortcut: string) => void;
  setOverlayEditShortcut: (shortcut: string) => void;
  setUserRankTier: (tier: string | null) => void;
  toggleSidebar: () => void;
}

export const uiDefaults: UiSavedState = {
  releaseNotes: null,
  releaseNotesVersion: null,
  lastSeenReleaseVersion: null,
  sidebarCollapsed: false,
  language: "es",
  resolution: "1280x800",
  overlayShortcut: "CommandOrControl+Space",
  overlayEditShortcut: "CommandOrControl+Shift+Space",
};

export function isLanguage(value: unknown): value is Language {
  return value === "es" || value === "en";
}

const isTextOrNull = (value: unknown) => value === null || typeof value === "string";

// Member by member over the defaults; a member of the wrong type keeps its default.
export function restoreUiState(saved: unknown): Partial<UiSavedState> {
  if (!isRecord(saved)) return {};
  const restored: Record<string, unknown> = {};
  const take = (key: keyof UiSavedState, valid: (value: unknown) => boolean) => {
    const value = ownField(saved, key);
    if (value !== undefined && valid(value)) restored[key] = value;
  };
  take("releaseNotes", isTextOrNull);
  take("releaseNotesVersion", isTextOrNull);
  take("lastSeenReleaseVersion", isTextOrNull);
  take("sidebarCollapsed", (value) => typeof value === "boolean");
  take("language", isLanguage);
  take("resolution", (value) => typeof value === "string");
  take("overlayShortcut", (value) => typeof value === "string");
  take("overlayEditShortcut", (value) => typeof value === "string");
  return restored as Partial<UiSavedState>;
}

function activate(language: string) {
  i18next.changeLanguage(language).catch((error: unknown) => {
    console.error("Could not change the language:", error);
  });
}

// The main page's interface store: created, and restored, when the main entry loads it.
export const uiStore = create<UiState>()(
  persist(
    (set) => {
      const open = (view: DialogView, selection: Partial<UiState> = {}) =>
        set((state) => ({
          ...selection,
          activeView: view,
          navigationStack: [...state.navigationStack, view],
        }));
      return {
        ...uiDefaults,
        activeView: "none",
        navigationStack: [],
        selectedChampion: null,
        selectedMatch: null,
        selectedMatchTimelinePuuid: null,
        selectedRankedSummary: null,
        userRankTier: null,

        openChampionDetail: (champion) => open("championDetail", { selectedChampion: champion }),
        openMatchDetail: (match) => open("matchDetail", { selectedMatch: match }),
        openMatchTimeline: (match, puuid) =>
          open("matchTimeline", { selectedMatch: match, selectedMatchTimelinePuuid: puuid ?? null }),
        openCombatRating: (summary) => open("combatRating", { selectedRankedSummary: summary }),
        openMemeReport: () => open("memeReport"),
        openScoringHelp: () => open("scoringHelp"),
        openSettings: () => open("settings"),
        openReleaseNotes: (notes) => open("releaseNotes", { releaseNotes: notes }),
        setMatchTimelinePuuid: (puuid) => set({ selectedMatchTimelinePuuid: puuid }),
        goBack: () =>
          set((state) => {
            if (state.navigationStack.length <= 1) return { activeView: "none", navigationStack: [] };
            const stack = state.navigationStack.slice(0, -1);
            return { activeView: stack[stack.length - 1], navigationStack: stack };
          }),
        closeAllModals: () =>
          set({
            activeView: "none",
            navigationStack: [],
            selectedChampion: null,
            selectedMatch: null,
            selectedMatchTimelinePuuid: null,
            selectedRankedSummary: null,
          }),
        setReleaseNotes: (notes, version) =>
          set({ releaseNotes: notes, releaseNotesVersion: version }),
        markReleaseSeen: (version) => set({ lastSeenReleaseVersion: version }),
        setLanguage: (language) => {
          activate(language);
          set({ language });
        },
        setResolution: (resolution) => set({ resolution }),
        setOverlayShortcut: (shortcut) => set({ overlayShortcut: shortcut }),
        setOverlayEditShortcut: (shortcut) => set({ overlayEditShortcut: shortcut }),
        setUserRankTier: (tier) => set({ userRankTier: tier }),
        toggleSidebar: () => set((state) => ({ sidebarCollapsed: !state.sidebarCollapsed })),
      };
    },
    {
      name: UI_STORAGE_KEY,
      version: 0,
      storage: pageStorage<UiSavedState>(),
      partialize: (state): UiSavedState => ({
        releaseNotes: state.releaseNotes,
        releaseNotesVersion: state.releaseNotesVersion,
        lastSeenReleaseVersion: state.lastSeenReleaseVersion,
        sidebarCollapsed: state.sidebarCollapsed,
        language: state.language,
        resolution: state.resolution,
        overlayShortcut: state.overlayShortcut,
        overlayEditShortcut: state.overlayEditShortcut,
      }),
      merge: (saved, current) => {
        const restored = restoreUiState(saved);
        if (restored.language) activate(restored.language);
        return { ...current, ...restored };
      },
    },
  ),
);

// The stored tier is one account's: choosing another account, or none, drops it before any
// view has the new account's answer, so no chip, emblem or border shows the previous one.
const accountOf = (state: AppState) =>
  state.summonerData ? `${state.selectedRegion ?? ""}\u0000${state.summonerData.puuid}` : null;
appStore.subscribe((state, previous) => {
  if (accountOf(state) !== accountOf(previous) && uiStore.getState().userRankTier !== null) {
    uiStore.getState().setUserRankTier(null);
  }
});
