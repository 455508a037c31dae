import { useEffect, useState } from "react";
import { Loader2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { subscribeEvent } from "../core/bridge";
import { useInGameData } from "../queries/useInGameData";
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

export function OverlayRoot() {
  const { t } = useTranslation();
  useFollowStoredAccount();
  const region = appStore((state) => state.selectedRegion);
  const account = appStore((state) => state.summonerData);
  const { data } = useInGameData(region);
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
  return (
    <div data-view="overlay">
      <OverlayHud data={data} editMode={editMode} account={account} />
    </div>
  );
}
