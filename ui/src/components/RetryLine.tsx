import { AlertTriangle, RotateCw } from "lucide-react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "./mergeClasses";

// A failed season answer says so and offers to ask again: the views' empty figures would
// read as facts ("0 partidas") about a player the backend could not answer for.
export function RetryLine({
  onRetry,
  retrying,
  className,
}: {
  onRetry: () => void;
  retrying: boolean;
  className?: string;
}) {
  const { t } = useTranslation();
  return (
    <div
      role="alert"
      data-testid="season-load-failed"
      className={mergeClasses(
        "flex flex-wrap items-center gap-3 border border-destructive/40 bg-destructive/10 px-4 py-3 text-sm",
        className,
      )}
    >
      <AlertTriangle aria-hidden className="size-4 shrink-0 text-destructive" />
      <span className="min-w-0 flex-1">{t("common.seasonLoad.failed")}</span>
      <button
        type="button"
        data-action="retry"
        onClick={onRetry}
        disabled={retrying}
        className="flex items-center gap-1.5 border border-line px-3 py-1 text-xs font-bold uppercase hover:bg-white/5 disabled:opacity-50"
      >
        <RotateCw aria-hidden className={mergeClasses("size-3.5", retrying && "animate-spin")} />
        {t("common.seasonLoad.retry")}
      </button>
    </div>
  );
}
