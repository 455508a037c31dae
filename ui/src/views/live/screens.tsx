import { FlaskConical, Loader2, RefreshCw, UserSearch, Zap } from "lucide-react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../components/mergeClasses";
import { Pulsing, Spinning } from "../../components/motion/Motion";
import type { PreviewMode } from "./liveRules";
import type { TranslationKey } from "../../i18n/keys";

const PREVIEW_BUTTONS: { mode: PreviewMode; key: TranslationKey }[] = [
  { mode: "none", key: "liveGame.mock.real" },
  { mode: "champ_select", key: "liveGame.mock.selection" },
  { mode: "in_game", key: "liveGame.mock.inGame" },
];

export function PreviewSwitch({
  mode,
  onChange,
}: {
  mode: PreviewMode;
  onChange: (mode: PreviewMode) => void;
}) {
  const { t } = useTranslation();
  return (
    <div
      data-testid="preview-switch"
      className="flex items-center gap-1 self-end border border-line bg-panel/90 p-1 text-xs"
    >
      <FlaskConical className="mx-1 size-3.5 text-warning" aria-hidden />
      {PREVIEW_BUTTONS.map((button) => (
        <button
          key={button.mode}
          type="button"
          data-mode={button.mode}
          aria-pressed={mode === button.mode}
          onClick={() => onChange(button.mode)}
          className={mergeClasses(
            "px-2 py-1 font-bold uppercase",
            mode === button.mode
              ? "bg-warning text-warning-foreground"
              : "text-muted-foreground hover:text-foreground",
          )}
        >
          {t(button.key)}
        </button>
      ))}
    </div>
  );
}

export function NoSummonerScreen() {
  const { t } = useTranslation();
  return (
    <div
      data-screen="no-summoner"
      className="flex flex-1 flex-col items-center justify-center gap-3 p-8 text-center"
    >
      <UserSearch className="size-14 text-muted-foreground" aria-hidden />
      <h2 className="text-xl font-bold">{t("liveGame.noSummoner.title")}</h2>
      <p className="max-w-md text-sm text-muted-foreground">
        {t("liveGame.noSummoner.description")}
      </p>
    </div>
  );
}

export function SkeletonScreen() {
  return (
    <div data-screen="skeleton" className="flex-1 p-6">
      <Pulsing className="grid w-full grid-cols-2 gap-6">
        {[0, 1].map((column) => (
          <div key={column} className="flex flex-col gap-3">
            <div className="h-8 bg-panel" />
            {[0, 1, 2, 3, 4].map((card) => (
              <div key={card} className="h-16 bg-panel/70" />
            ))}
          </div>
        ))}
      </Pulsing>
    </div>
  );
}

export function WaitingScreen({
  fetching,
  clientMissing,
}: {
  fetching: boolean;
  clientMissing: boolean;
}) {
  const { t } = useTranslation();
  return (
    <div
      data-screen="waiting"
      className="flex flex-1 flex-col items-center justify-center gap-4 p-8 text-center"
    >
      {fetching ? (
        <Pulsing>
          <Zap className="size-16 text-brand-primary" aria-hidden />
        </Pulsing>
      ) : (
        <Zap className="size-16 text-brand-primary" aria-hidden />
      )}
      <h2 className="text-2xl font-bold">{t("liveGame.status.waitingMatch")}</h2>
      <p data-testid="waiting-description" className="max-w-md text-sm text-muted-foreground">
        {clientMissing
          ? t("liveGame.status.clientNotDetected")
          : t("liveGame.status.waitingMatchDescription")}
      </p>
      <p className="mt-6 flex items-center gap-2 text-xs text-muted-foreground">
        {fetching ? (
          <Spinning>
            <RefreshCw className="size-3.5" aria-hidden />
          </Spinning>
        ) : (
          <RefreshCw className="size-3.5" aria-hidden />
        )}
        {t("liveGame.status.checkingEvery", { seconds: 10 })}
      </p>
    </div>
  );
}

export function GameLoadingScreen({ unavailable }: { unavailable: boolean }) {
  const { t } = useTranslation();
  if (unavailable) {
    return (
      <div data-screen="live-unavailable" className="flex flex-1 items-center justify-center p-8">
        <div className="flex max-w-md flex-col items-center gap-3 border border-warning/50 bg-panel p-6 text-center">
          <span className="flex size-10 items-center justify-center border-2 border-warning text-xl font-bold text-warning">
            !
          </span>
          <h2 className="text-lg font-bold">{t("liveGame.status.notAvailable")}</h2>
          <p className="text-sm text-muted-foreground">
            {t("liveGame.status.notAvailableDescription")}
          </p>
        </div>
      </div>
    );
  }
  return (
    <div
      data-screen="game-loading"
      className="flex flex-1 flex-col items-center justify-center gap-3 p-8 text-center"
    >
      <Spinning>
        <Loader2 className="size-12 text-brand-primary" aria-hidden />
      </Spinning>
      <h2 className="text-xl font-bold">{t("liveGame.status.waiting")}</h2>
      <p className="max-w-md text-sm text-muted-foreground">
        {t("liveGame.status.loadingDescription")}
      </p>
    </div>
  );
}
