import { create } from "zustand";
import { persist } from "zustand/middleware";
// The initialised instance, not the bare library: restoring this store applies the saved
// language, so the translations must be set up first however the build orders the modules.
import i18next from "../i18n";
import type { RankedSummary, TopChampionStats } from "../core/records/season";
import { appStore, type AppState } from "./appStore";
import { isRecord, ownField, pageStorage } from "./storage";

export const UI_STORAGE_KEY = "quillmere-ui-storage";

// The dialog views, each with what it shows: opening one is a single value, and the stack keeps
// each view's own payload, so going back shows what that view showed before.
export type DialogView =
  // A season record of one champion (a dashboard top-champion entry, or zeros for one never played).
  | { name: "championDetail"; champion: TopChampionStats }
  // The match as the backend sent it; the view reads it.
  | { name: "matchDetail"; match: unknown }
  | { name: "matchTimeline"; match: unknown; puuid: string | null }
  | { name: "combatRating"; summary: RankedSummary }
  | { name: "memeReport" }
  | { name: "scoringHelp" }
  | { name: "settings" }
  // Shows the stored notes of the last update.
  | { name: "releaseNotes" };

export type DialogName = DialogView["name"];

export type Language = "es" | "en";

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
  // The open dialog views, the shown one last; empty while no dialog is open.
  navigationStack: DialogView[];
  userRankTier: string | null;

  openDialog: (view: DialogView) => void;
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

/** The shown dialog view, if a dialog is open. */
export const shownDialog = (state: Pick<UiState, "navigationStack">): DialogView | undefined =>
  state.navigationStack.at(-1);

/** The shown dialog view's name, "none" while no dialog is open. */
export const shownDialogName = (state: Pick<UiState, "navigationStack">): DialogName | "none" =>
  shownDialog(state)?.name ?? "none";

/** The last opened dialog view of that name still on the stack: what that view shows. */
export function dialogOf<Name extends DialogName>(
  state: Pick<UiState, "navigationStack">,
  name: Name,
): Extract<DialogView, { name: Name }> | undefined {
  const stack = state.navigationStack;
  for (let index = stack.length - 1; index >= 0; index -= 1) {
    const view = stack[index];
    if (view.name === name) return view as Extract<DialogView, { name: Name }>;
  }
  return undefined;
}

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
      return {
        ...uiDefaults,
        navigationStack: [],
        userRankTier: null,

        openDialog: (view) =>
          set((state) => ({ navigationStack: [...state.navigationStack, view] })),
        // The player the shown timeline follows, kept with that view.
        setMatchTimelinePuuid: (puuid) =>
          set((state) => {
            const shown = state.navigationStack.at(-1);
            if (shown?.name !== "matchTimeline") return {};
            return {
              navigationStack: [...state.navigationStack.slice(0, -1), { ...shown, puuid }],
            };
          }),
        goBack: () => set((state) => ({ navigationStack: state.navigationStack.slice(0, -1) })),
        closeAllModals: () => set({ navigationStack: [] }),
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
