import { useEffect, useState, type ComponentProps, type ReactNode } from "react";
import { Check, RefreshCw, Settings, Sparkles } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { mergeClasses } from "../../components/mergeClasses";
import { callCommand, currentWindow } from "../../core/bridge";
import { getVersion } from "../../core/updater";
import { uiStore, type Language } from "../../stores/uiStore";
import { installNewestVersion } from "./manualUpdate";
import { ModalViewHeader } from "./ModalViewHeader";
import { ShortcutRecorder } from "./ShortcutRecorder";
import { parseWindowSize, WINDOW_SIZES } from "./windowSizes";
import type { TranslationKey } from "../../i18n/keys";

// Shown until the shell tells the running version.
const INITIAL_VERSION = "0.1.1";
const CHECK_FAILED = "Error al buscar actualizaciones.";

// The view's one error message: a failure's own text, or a translated fallback.
type ViewError = { text: string } | { key: TranslationKey };

const failure = (error: unknown, fallback: ViewError): ViewError =>
  typeof error === "string" ? { text: error } : fallback;

const LANGUAGES: readonly { code: Language; badge: string }[] = [
  { code: "es", badge: "ES" },
  { code: "en", badge: "EN" },
];

const SECTION_TITLE = "text-xs font-black uppercase tracking-[0.15em] text-muted-foreground";

function Section({
  title,
  titleId,
  children,
}: {
  title: string;
  titleId?: string;
  children: ReactNode;
}) {
  return (
    <section className="flex flex-col gap-3">
      <h3 id={titleId} className={SECTION_TITLE}>
        {title}
      </h3>
      {children}
    </section>
  );
}

function ErrorBox({ error }: { error: ViewError | null }) {
  const { t } = useTranslation();
  if (!error) return null;
  return (
    <p
      role="alert"
      data-slot="settings-error"
      className="border border-destructive/50 bg-destructive/10 px-3 py-2 text-xs text-destructive"
    >
      {"text" in error ? error.text : t(error.key)}
    </p>
  );
}

// A choice among several, drawn in the primary colour with a check mark when it is the current one.
function ChoiceButton({
  selected,
  className,
  children,
  ...props
}: { selected: boolean } & Omit<ComponentProps<typeof Button>, "variant">) {
  return (
    <Button
      type="button"
      variant={selected ? "default" : "outline"}
      aria-pressed={selected}
      // The same padding with or without the check mark.
      className={mergeClasses("justify-between px-3", className)}
      {...props}
    >
      <span className="flex items-center gap-2">{children}</span>
      {selected && <Check aria-hidden />}
    </Button>
  );
}

function registerShortcut(
  command: "register_overlay_shortcut" | "register_overlay_edit_shortcut",
  shortcut: string,
  logText: string,
) {
  callCommand(command, { shortcutStr: shortcut }).catch((error: unknown) =>
    console.error(logText, error),
  );
}

// Language, window size, the two overlay shortcuts and the updater panel.
export function SettingsView() {
  const { t } = useTranslation();
  const language = uiStore((state) => state.language);
  const resolution = uiStore((state) => state.resolution);
  const overlayShortcut = uiStore((state) => state.overlayShortcut);
  const overlayEditShortcut = uiStore((state) => state.overlayEditShortcut);
  const releaseNotes = uiStore((state) => state.releaseNotes);
  const { setLanguage, openDialog } = uiStore.getState();

  const [error, setError] = useState<ViewError | null>(null);
  const [resizing, setResizing] = useState(false);
  const [checking, setChecking] = useState(false);
  const [version, setVersion] = useState(INITIAL_VERSION);

  useEffect(() => {
    let mounted = true;
    getVersion().then(
      (running) => mounted && setVersion(running),
      (reason: unknown) => console.error("Error getting app version:", reason),
    );
    return () => {
      mounted = false;
    };
  }, []);

  const changeOverlayShortcut = (shortcut: string) => {
    uiStore.getState().setOverlayShortcut(shortcut);
    registerShortcut("register_overlay_shortcut", shortcut, "Error setting shortcut");
  };
  const changeEditShortcut = (shortcut: string) => {
    uiStore.getState().setOverlayEditShortcut(shortcut);
    registerShortcut("register_overlay_edit_shortcut", shortcut, "Error setting edit shortcut");
  };

  const resize = async (value: string) => {
    setError(null);
    setResizing(true);
    const { width, height } = parseWindowSize(value);
    try {
      await currentWindow.setSize(width, height);
      uiStore.getState().setResolution(value);
    } catch (reason) {
      setError(failure(reason, { key: "settings.resolution.error" }));
    } finally {
      setResizing(false);
    }
  };

  const checkNow = async () => {
    setChecking(true);
    setError(null);
    try {
      const found = await installNewestVersion();
      if (!found) window.alert(t("settings.updater.upToDate"));
    } catch (reason) {
      console.error(reason);
      setError(failure(reason, { text: CHECK_FAILED }));
    } finally {
      setChecking(false);
    }
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <ModalViewHeader
        icon={Settings}
        title={t("settings.title")}
        description={t("settings.subtitle")}
      />

      <div className="custom-scrollbar flex min-h-0 flex-1 flex-col gap-6 overflow-y-auto p-6">
        <Section title={t("settings.language.title")}>
          <div className="grid grid-cols-2 gap-2">
            {LANGUAGES.map(({ code, badge }) => (
              <ChoiceButton
                key={code}
                selected={language === code}
                onClick={() => setLanguage(code)}
              >
                <span className="border border-current px-1 font-mono text-3xs font-bold">
                  {badge}
                </span>
                {t(`settings.language.${code}`)}
              </ChoiceButton>
            ))}
          </div>
        </Section>

        <Section title={t("settings.overlay.shortcut")} titleId="settings-overlay-shortcut">
          <ShortcutRecorder
            value={overlayShortcut}
            onChange={changeOverlayShortcut}
            labelledBy="settings-overlay-shortcut"
          />
        </Section>

        <Section
          title={t("settings.overlay.editShortcut")}
          titleId="settings-overlay-edit-shortcut"
        >
          <ShortcutRecorder
            value={overlayEditShortcut}
            onChange={changeEditShortcut}
            labelledBy="settings-overlay-edit-shortcut"
          />
          <p className="text-xs text-muted-foreground">{t("settings.overlay.editHint")}</p>
        </Section>

        <Section title={t("settings.resolution.title")}>
          <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
            {WINDOW_SIZES.map(({ value, label }) => (
              <ChoiceButton
                key={value}
                selected={resolution === value}
                disabled={resizing}
                onClick={() => void resize(value)}
                className="font-mono text-xs"
              >
                {label}
              </ChoiceButton>
            ))}
          </div>
          <ErrorBox error={error} />
          <p className="text-xs text-muted-foreground">{t("settings.resolution.hint")}</p>
        </Section>

        <hr className="border-line" />

        <section className="flex flex-col gap-3">
          <h3 className={mergeClasses(SECTION_TITLE, "flex items-center gap-2")}>
            <RefreshCw
              aria-hidden
              data-spinning={checking || undefined}
              className={mergeClasses("size-3.5", checking && "animate-spin")}
            />
            {t("settings.updater.title")}
          </h3>
          <div className="flex items-center justify-between gap-4 border border-line bg-panel p-4">
            <div className="flex flex-col gap-1">
              <span className="text-3xs font-bold uppercase tracking-wider text-muted-foreground">
                {t("settings.updater.currentVersion")}
              </span>
              <span data-slot="app-version" className="font-mono text-sm font-bold">
                v{version}
              </span>
            </div>
            <Button
              type="button"
              size="sm"
              variant="outline"
              disabled={checking}
              onClick={() => void checkNow()}
            >
              {checking ? t("settings.updater.checking") : t("settings.updater.checkNow")}
            </Button>
          </div>
          <ErrorBox error={error} />
          {releaseNotes && (
            <Button
              type="button"
              variant="secondary"
              className="w-full"
              onClick={() => openDialog({ name: "releaseNotes" })}
            >
              <Sparkles aria-hidden />
              {t("settings.updater.releaseNotes.view")}
            </Button>
          )}
        </section>
      </div>
    </div>
  );
}
