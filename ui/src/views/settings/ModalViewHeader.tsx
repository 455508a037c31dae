import { X, type LucideIcon } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { DialogDescription, DialogHeader, DialogTitle } from "../../components/Dialog";
import { mergeClasses } from "../../components/mergeClasses";
import { uiStore } from "../../stores/uiStore";

// The head of a modal view: its icon in a tile, the title (and description) and the button that
// closes every modal view.
interface ModalViewHeaderProps {
  icon: LucideIcon;
  title: string;
  description?: string;
}

export function ModalViewHeader({ icon: Icon, title, description }: ModalViewHeaderProps) {
  const { t } = useTranslation();
  const closeAllModals = uiStore((state) => state.closeAllModals);
  return (
    <div
      className={mergeClasses(
        "flex justify-between gap-4 border-b border-line p-6",
        description ? "items-start" : "items-center",
      )}
    >
      <div className="flex items-center gap-3">
        <span className="flex size-10 shrink-0 items-center justify-center border border-primary/40 bg-primary/10 text-primary">
          <Icon aria-hidden className="size-5" />
        </span>
        <DialogHeader>
          <DialogTitle className="font-display uppercase tracking-wider">{title}</DialogTitle>
          {description ? <DialogDescription>{description}</DialogDescription> : null}
        </DialogHeader>
      </div>
      <Button
        variant="ghost"
        size="icon-sm"
        title={t("common.close")}
        aria-label={t("common.close")}
        onClick={closeAllModals}
      >
        <X aria-hidden />
      </Button>
    </div>
  );
}
