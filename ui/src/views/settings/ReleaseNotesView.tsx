import { Sparkles } from "lucide-react";
import { useTranslation } from "react-i18next";
import { uiStore } from "../../stores/uiStore";
import { ModalViewHeader } from "./ModalViewHeader";

// The notes of an update as the manifest wrote them: plain text, line breaks kept, never markup.
export function ReleaseNotesView() {
  const { t } = useTranslation();
  const notes = uiStore((state) => state.releaseNotes);

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <ModalViewHeader icon={Sparkles} title={t("settings.updater.releaseNotes.title")} />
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
