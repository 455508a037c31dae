import { Eye, Sword, TrendingUp, Trophy, User, type LucideIcon } from "lucide-react";
import { useTranslation } from "react-i18next";
import { DialogDescription, DialogTitle } from "../../components/Dialog";
import { mergeClasses } from "../../components/mergeClasses";
import type { ModalViewProps } from "../../layout/modalView";
import { displayRole } from "../../static-data/roles";
import { roleIconUrl } from "../../static-data/urls";
import { IconTile } from "../../components/performance/IconTile";
import {
  RANK_LETTERS,
  ROLE_WEIGHTS,
  performanceRankClass,
} from "../../components/performance/rating";
import type { es } from "../../i18n/es";

const METRICS: readonly {
  id: keyof (typeof es)["history"]["scoringHelp"]["metrics"];
  icon: LucideIcon;
}[] = [
  { id: "kda", icon: Sword },
  { id: "farm", icon: TrendingUp },
  { id: "participation", icon: User },
  { id: "vision", icon: Eye },
];

const CHIPS = [
  {
    label: "CS",
    field: "cs",
    theme: "border-indicator-cs-foreground/40 bg-indicator-cs-muted text-indicator-cs-foreground",
  },
  {
    label: "DMG",
    field: "dmg",
    theme:
      "border-indicator-kda-foreground/40 bg-indicator-kda-muted text-indicator-kda-foreground",
  },
  {
    label: "KDA",
    field: "kda",
    theme:
      "border-indicator-kda-foreground/40 bg-indicator-kda-muted text-indicator-kda-foreground",
  },
  {
    label: "KP",
    field: "kp",
    theme: "border-resource-gold-bar/40 bg-resource-gold-bar/15 text-resource-gold-foreground",
  },
  {
    label: "VIS",
    field: "vis",
    theme:
      "border-resource-vision-bar/40 bg-resource-vision-bar/15 text-resource-vision-foreground",
  },
] as const;

export function ScoringHelpView({ onClose }: ModalViewProps) {
  const { t } = useTranslation();
  return (
    <div data-testid="scoring-help" className="flex min-h-0 flex-1 flex-col">
      <div className="flex items-center gap-3 border-b border-line p-6">
        <IconTile tone="primary">
          <Trophy aria-hidden className="size-5" />
        </IconTile>
        <div>
          <DialogTitle className="font-display text-lg uppercase tracking-wider">
            {t("history.scoringHelp.title")}
          </DialogTitle>
          <DialogDescription className="text-sm text-muted-foreground">
            {t("history.scoringHelp.description")}
          </DialogDescription>
        </div>
      </div>

      <div className="min-h-0 flex-1 space-y-6 overflow-y-auto p-6">
        <section>
          <h3 className="mb-3 text-sm font-semibold uppercase tracking-wider">
            {t("history.scoringHelp.metricsTitle")}
          </h3>
          <div className="grid gap-3 md:grid-cols-2">
            {METRICS.map(({ id, icon: Icon }) => (
              <div key={id} className="flex gap-3 border border-line bg-panel p-3">
                <Icon aria-hidden className="mt-0.5 size-5 shrink-0 text-primary" />
                <div>
                  <div className="text-sm font-semibold">
                    {t(`history.scoringHelp.metrics.${id}.title`)}
                  </div>
                  <p className="text-xs text-muted-foreground">
                    {t(`history.scoringHelp.metrics.${id}.description`)}
                  </p>
                </div>
              </div>
            ))}
          </div>
        </section>

        <section>
          <h3 className="text-sm font-semibold uppercase tracking-wider">
            {t("history.scoringHelp.weightsTitle")}
          </h3>
          <p className="mb-3 text-xs text-muted-foreground">
            {t("history.scoringHelp.weightsDescription")}
          </p>
          <div className="space-y-2">
            {ROLE_WEIGHTS.map((weights) => (
              <div
                key={weights.role}
                data-role={weights.role}
                className="flex flex-wrap items-center gap-3 border border-line bg-panel p-2"
              >
                <div className="flex w-32 items-center gap-2">
                  <img src={roleIconUrl(weights.role)} alt="" className="size-6" />
                  <span className="text-sm font-semibold">{displayRole(weights.role)}</span>
                </div>
                <div className="flex flex-wrap gap-2">
                  {CHIPS.map((chip) => (
                    <span
                      key={chip.label}
                      className={mergeClasses(
                        "flex w-12 flex-col items-center border px-1 py-0.5",
                        chip.theme,
                      )}
                    >
                      <span className="text-4xs font-bold tracking-wider">{chip.label}</span>
                      <span className="font-mono text-xs">{weights[chip.field]}%</span>
                    </span>
                  ))}
                </div>
              </div>
            ))}
          </div>
        </section>

        <section>
          <h3 className="mb-3 text-sm font-semibold uppercase tracking-wider">
            {t("history.scoringHelp.ranksTitle")}
          </h3>
          <div className="grid grid-cols-8 gap-2">
            {RANK_LETTERS.map((letter) => (
              <span
                key={letter}
                className={mergeClasses(
                  "flex aspect-square items-center justify-center border border-line bg-panel font-display text-lg font-black",
                  performanceRankClass(letter),
                )}
              >
                {letter}
              </span>
            ))}
          </div>
          <p className="mt-3 text-xs text-muted-foreground">{t("history.scoringHelp.note")}</p>
        </section>
      </div>

      <div className="border-t border-line p-4">
        <button
          type="button"
          onClick={onClose}
          className="w-full border border-primary bg-primary py-2.5 text-sm font-semibold uppercase tracking-wider text-primary-foreground hover:bg-primary/90"
        >
          {t("history.scoringHelp.close")}
        </button>
      </div>
    </div>
  );
}

export default ScoringHelpView;
