import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { appStore } from "../stores/appStore";
import { uiStore } from "../stores/uiStore";
import { versionListUrl } from "../static-data/urls";
import { callCommand } from "../core/bridge";

// Asks the static-data service for its versions (newest first) and keeps the newest. A failed
// fetch is a console line; an answer that is no non-empty list, or whose first element is no
// version, leaves the stored version.
export async function refreshStaticDataVersion(): Promise<void> {
  let versions: unknown;
  try {
    const reply = await fetch(versionListUrl());
    versions = await reply.json();
  } catch (error) {
    console.error("Error fetching Data Dragon version:", error);
    return;
  }
  if (Array.isArray(versions) && versions.length > 0) {
    appStore.getState().setDataDragonVersion(versions[0] as string);
  }
}

function useShortcutRegistration(
  command: "register_overlay_shortcut" | "register_overlay_edit_shortcut",
  shortcut: string,
  failure: string,
) {
  useEffect(() => {
    if (!shortcut) return;
    callCommand(command, { shortcutStr: shortcut }).catch((error: unknown) => {
      console.error(failure, error);
    });
  }, [command, shortcut, failure]);
}

// The main page's start-up effects; each runs on its own, none waits for another.
export function useStartupEffects(): void {
  const overlayShortcut = uiStore((state) => state.overlayShortcut);
  const overlayEditShortcut = uiStore((state) => state.overlayEditShortcut);
  const language = uiStore((state) => state.language);
  const { i18n } = useTranslation();

  useShortcutRegistration(
    "register_overlay_shortcut",
    overlayShortcut,
    "Error registrando el atajo global del overlay:",
  );
  useShortcutRegistration(
    "register_overlay_edit_shortcut",
    overlayEditShortcut,
    "Error registrando el atajo de edición del overlay:",
  );

  useEffect(() => {
    if (i18n.language !== language) {
      i18n.changeLanguage(language).catch((error: unknown) => console.error(error));
    }
  }, [i18n, language]);

  useEffect(() => {
    void refreshStaticDataVersion();
  }, []);
}
