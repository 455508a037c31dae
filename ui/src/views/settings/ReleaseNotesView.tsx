import { Sparkles, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { DialogHeader, DialogTitle } from "../../components/Dialog";
import { uiStore } from "../../stores/uiStore";

// The notes of an update as the manifest wrote them: plain text, line breaks kept, never markup.
export function ReleaseNotesView() {
  const { t } = useTranslation();
  const notes = uiStore((state) => state.releaseNotes);
  const closeAllModals = uiStore((state) => state.closeAllModals);

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="flex items-center justify-between gap-4 border-b border-line p-6">
        <div className="flex items-center gap-3">
          <span className="flex size-10 shrink-0 items-center justify-center border border-primary/40 bg-primary/10 text-primary">
            <Sparkles aria-hidden className="size-5" />
          </span>
          <DialogHeader>
            <DialogTitle className="font-display uppercase tracking-wider">
              {t("settings.updater.releaseNotes.title")}
            </DialogTitle>
          </DialogHeader>
        </div>
        <Button variant="ghost" size="icon-sm" title={t("common.close")} aria-label={t("common.close")} onClick={closeAllModals}>
          <X aria-hidden />
        </Button>
      </div>
      <div className="custom-scrollbar min-h-0 flex-1 overflow-y-auto p-6">
        <pre
          data-slot="release-notes"
          className="font-mono text-sm leading-relaxed break-words whitespace-pre-wrap text-foreground"
        >
          {notes ?? ""}
        </pre>
      </div>
    </div>
  );
}
