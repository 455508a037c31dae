import { useEffect } from "react";
import i18next from "i18next";
import { toast } from "sonner";
import { checkForUpdate, downloadAndInstall, getVersion, relaunch } from "../../core/updater";
import { uiStore } from "../../stores/uiStore";

export const BACKGROUND_CHECK_INTERVAL_MS = 300_000;
const UPDATE_TOAST_MS = 15_000;

// A background check with its own record of whether an update has been announced: at most one
// update toast per life of the page, unless an install from it fails.
export function createBackgroundUpdateCheck(): () => Promise<void> {
  let announced = false;

  async function install(version: string) {
    const id = toast.loading(i18next.t("settings.updater.downloading"), {
      position: "bottom-right",
    });
    try {
      await downloadAndInstall(version);
      toast.success(i18next.t("settings.updater.downloadFinished"), {
        id,
        position: "bottom-right",
      });
      await relaunch();
    } catch (error) {
      console.error("Error al actualizar", error);
      toast.error(i18next.t("settings.updater.error"), { id, position: "bottom-right" });
      announced = false;
    }
  }

  return async function checkInBackground() {
    let update;
    try {
      update = await checkForUpdate();
    } catch (error) {
      console.error("Failed to check for updates in background", error);
      return;
    }
    if (!update || announced) return;
    announced = true;
    uiStore.getState().setReleaseNotes(update.notes ?? "", update.version);
    const { version } = update;
    toast(i18next.t("settings.updater.updateAvailable"), {
      description: i18next.t("settings.updater.updateDescription"),
      duration: UPDATE_TOAST_MS,
      position: "bottom-right",
      action: {
        label: i18next.t("settings.updater.install"),
        onClick: () => void install(version),
      },
    });
  };
}

// On the first start of a version, shows the notes that the background check stored for it.
// `stillWanted` lets a caller that has gone away drop the answer.
export async function showReleaseNotesOnce(stillWanted: () => boolean = () => true): Promise<void> {
  let version: string;
  try {
    version = await getVersion();
  } catch (error) {
    console.error("Failed to check app version", error);
    return;
  }
  if (!stillWanted()) return;
  const { lastSeenReleaseVersion, releaseNotesVersion, releaseNotes, openDialog, markReleaseSeen } =
    uiStore.getState();
  if (version === lastSeenReleaseVersion) return;
  if (version === releaseNotesVersion && releaseNotes) openDialog({ name: "releaseNotes" });
  markReleaseSeen(version);
}

// The page-wide background check.
const checkInBackground = createBackgroundUpdateCheck();

// Mounted once in the main page's root: checks for updates at once and every 300 s for the
// life of the page, and opens the release notes after an update. Renders nothing.
export function UpdateWatcher() {
  useEffect(() => {
    void checkInBackground();
    const timer = window.setInterval(() => void checkInBackground(), BACKGROUND_CHECK_INTERVAL_MS);
    return () => window.clearInterval(timer);
  }, []);

  useEffect(() => {
    let mounted = true;
    void showReleaseNotesOnce(() => mounted);
    return () => {
      mounted = false;
    };
  }, []);

  return null;
}
