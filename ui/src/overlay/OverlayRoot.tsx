import { useEffect, useState } from "react";
import { Loader2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { subscribeEvent } from "../core/bridge";
import { useInGameData } from "../queries/useInGameData";
import { KeyedErrorBoundary } from "../components/ErrorBoundary";
import { Spinning } from "../components/motion/Motion";
import { APP_STORAGE_KEY, appStore } from "../stores/appStore";
import { leaveEditMode, OverlayHud } from "./OverlayHud";

// The overlay window lives for the whole run, often from before an account is chosen: it
// follows the account the main page stores, through the storage event of the shared storage.
function useFollowStoredAccount() {
  useEffect(() => {
    const onStorage = (event: StorageEvent) => {
      if (event.key === APP_STORAGE_KEY || event.key === null) void appStore.persist.rehydrate();
    };
    window.addEventListener("storage", onStorage);
    return () => window.removeEventListener("storage", onStorage);
  }, []);
}

// Edit mode is the payload of the last "overlay:edit-mode". A press of the edit shortcut before
// this page listened would leave the window taking the game's clicks with no bar to leave edit
// mode, so once it listens the page brings the backend to its own state, off.
function useEditMode() {
  const [editMode, setEditMode] = useState(false);
  useEffect(() => {
    let mounted = true;
    let stop: (() => void) | undefined;
    subscribeEvent<unknown>("overlay:edit-mode", ({ payload }) => {
      if (mounted) setEditMode(payload === true);
    }).then(
      (unsubscribe) => {
        if (!mounted) return unsubscribe();
        stop = unsubscribe;
        void leaveEditMode();
      },
      (error: unknown) => console.error("Could not subscribe to overlay:edit-mode:", error),
    );
    return () => {
      mounted = false;
      stop?.();
    };
  }, []);
  return editMode;
}

// The overlay window is transparent: a HUD that failed to draw would leave nothing on screen to
// say so. It has no router and no way home, so it only says what happened, in the corner.
function OverlayErrorNote() {
  const { t } = useTranslation();
  return (
    <div
      data-view="overlay"
      data-state="error"
      role="alert"
      className="pointer-events-none fixed bottom-3 left-3 max-w-xs rounded-lg border border-line bg-canvas/85 px-3 py-1.5 text-xs text-foreground"
    >
      <p className="font-bold text-destructive">{t("layout.viewError.title")}</p>
      <p className="text-muted-foreground">{t("layout.viewError.subtitle")}</p>
    </div>
  );
}

export function OverlayRoot() {
  const { t } = useTranslation();
  useFollowStoredAccount();
  const region = appStore((state) => state.selectedRegion);
  const account = appStore((state) => state.summonerData);
  const { data, dataUpdatedAt } = useInGameData(region);
  const editMode = useEditMode();
  if (!data) {
    return (
      <div
        data-view="overlay"
        data-testid="overlay-waiting"
        className="pointer-events-none fixed bottom-3 left-3 flex items-center gap-2 rounded-full border border-line bg-canvas/85 px-3 py-1.5 text-xs text-foreground"
      >
        <Spinning>
          <Loader2 className="size-3.5 text-brand-primary" aria-hidden />
        </Spinning>
        {t("liveGame.status.waiting")}
      </div>
    );
  }
  // Each answer is a new try: one answer the HUD cannot draw hides it until the next poll.
  return (
    <KeyedErrorBoundary
      view="overlay"
      resetKey={String(dataUpdatedAt)}
      fallback={() => <OverlayErrorNote />}
    >
      <div data-view="overlay">
        <OverlayHud data={data} editMode={editMode} account={account} />
      </div>
    </KeyedErrorBoundary>
  );
}
