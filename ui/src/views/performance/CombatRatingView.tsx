import { useEffect, useRef, useState } from "react";
import {
  ChevronLeft,
  CircleHelp,
  Coins,
  Crosshair,
  Eye,
  Info,
  Swords,
  Target,
  TrendingDown,
  TrendingUp,
  type LucideIcon,
} from "lucide-react";
import { useTranslation } from "react-i18next";
import { DialogDescription, DialogTitle } from "../../components/Dialog";
import { mergeClasses } from "../../components/mergeClasses";
import { dialogOf, uiStore } from "../../stores/uiStore";
import { baronIconUrl } from "../../static-data/urls";
import { CombatGlyph } from "../../components/performance/CombatGlyph";
import { categoryRows, firstWord, headerGrade, trend } from "./combatView";
import { combatGradeClass, type CategoryId } from "../../components/performance/rating";

interface CategoryLook {
  icon: LucideIcon | "baron";
  tile: string;
  bar: string;
}

// Colour sets of the indicator and resource themes.
const LOOKS: Readonly<Record<CategoryId, CategoryLook>> = {
  kda: {
    icon: Crosshair,
    tile: "bg-indicator-kda-muted text-indicator-kda-foreground",
    bar: "bg-indicator-kda-foreground",
  },
  cs: {
    icon: Target,
    tile: "bg-indicator-cs-muted text-indicator-cs-foreground",
    bar: "bg-indicator-cs-foreground",
  },
  vision: {
    icon: Eye,
    tile: "bg-resource-vision-bar/20 text-resource-vision-foreground",
    bar: "bg-resource-vision-bar",
  },
  objectives: {
    icon: "baron",
    tile: "bg-resource-objectives-bar/20 text-resource-objectives-foreground",
    bar: "bg-resource-objectives-bar",
  },
  gold: {
    icon: Coins,
    tile: "bg-resource-gold-bar/20 text-resource-gold-foreground",
    bar: "bg-resource-gold-bar",
  },
  pressure: {
    icon: Swords,
    tile: "bg-resource-pressure-bar/20 text-resource-pressure-foreground",
    bar: "bg-resource-pressure-bar",
  },
};

export function CombatRatingView() {
  const { t } = useTranslation();
  const summary = uiStore((state) => dialogOf(state, "combatRating")?.summary ?? null);
  const goBack = uiStore((state) => state.goBack);
  const [open, setOpen] = useState<number | null>(null);
  const cards = useRef<HTMLDivElement | null>(null);

  // A press outside the cards closes the open description; listened to only while one is open.
  useEffect(() => {
    if (open === null) return;
    const onPress = (event: MouseEvent) => {
      if (cards.current && event.target instanceof Node && cards.current.contains(event.target))
        return;
      setOpen(null);
    };
    document.addEventListener("mousedown", onPress);
    return () => document.removeEventListener("mousedown", onPress);
  }, [open]);

  if (!summary) return null;
  const rows = categoryRows(summary);
  const { strongest, weakest } = trend(rows);
  const { grade, scoreText } = headerGrade(summary);
  const name = (id: CategoryId) => t(`modals.combatRating.metrics.${id}.name`);

  return (
    <div data-testid="combat-rating" className="flex min-h-0 flex-1 flex-col">
      <div className="flex items-start justify-between gap-4 border-b border-line p-6">
        <div className="flex items-start gap-3">
          <span className="flex size-11 shrink-0 items-center justify-center border border-indicator-combat-foreground/40 bg-indicator-combat-muted text-indicator-combat-foreground">
            <CombatGlyph className="size-6" />
          </span>
          <div className="min-w-0">
            <div className="flex items-center gap-2">
              <DialogTitle className="font-display text-lg uppercase tracking-wider">
                {t("modals.combatRating.title")}
              </DialogTitle>
              <span className="border border-line px-1.5 py-0.5 text-3xs uppercase tracking-wider text-muted-foreground">
                {t("modals.combatRating.global")}
              </span>
            </div>
            <DialogDescription className="text-xs text-muted-foreground">
              {t("modals.combatRating.subtitle")}
            </DialogDescription>
            <p className="mt-2 text-xs text-muted-foreground">
              {t("modals.combatRating.algorithmDesc")}
            </p>
          </div>
        </div>
        <div className="shrink-0 text-right">
          <div
            data-testid="combat-grade"
            className={mergeClasses("font-display text-5xl font-black", combatGradeClass(grade))}
          >
            {grade ?? "—"}
          </div>
          <div className="text-xs text-muted-foreground">
            {t("modals.combatRating.score")}{" "}
            <span className="font-mono text-foreground">{scoreText}</span>
          </div>
        </div>
      </div>

      <div className="min-h-0 flex-1 space-y-4 overflow-y-auto p-6">
        <h3 className="flex items-center gap-2 text-sm font-semibold uppercase tracking-wider">
          <Info aria-hidden className="size-4 text-muted-foreground" />
          {t("modals.combatRating.pointsByCategory")}
        </h3>
        <div ref={cards} className="space-y-3">
          {rows.map((row, index) => {
            const look = LOOKS[row.id];
            const Icon = look.icon;
            const label = name(row.id);
            return (
              <div key={row.id} data-category={row.id} className="border border-line bg-panel p-3">
                <div className="flex items-center gap-3">
                  <span
                    className={mergeClasses(
                      "flex size-9 shrink-0 items-center justify-center",
                      look.tile,
                    )}
                  >
                    {Icon === "baron" ? (
                      <img src={baronIconUrl()} alt="" className="size-5" />
                    ) : (
                      <Icon aria-hidden className="size-4" />
                    )}
                  </span>
                  <div className="min-w-0 flex-1">
                    <div className="flex items-center gap-1.5">
                      <span className="truncate text-sm font-semibold">{label}</span>
                      <button
                        type="button"
                        aria-label={t("modals.combatRating.help", { label })}
                        aria-expanded={open === index}
                        className="text-muted-foreground hover:text-foreground"
                        onClick={() => setOpen((current) => (current === index ? null : index))}
                      >
                        <CircleHelp aria-hidden className="size-3.5" />
                      </button>
                    </div>
                    <div className="font-mono text-xs text-muted-foreground">
                      {row.valueText} / {row.benchmarkText}
                    </div>
                  </div>
                  <div className="shrink-0 text-right">
                    <div className="font-mono text-sm font-bold">{row.score.toFixed(0)}pts</div>
                    <div className="text-3xs uppercase text-muted-foreground">
                      {t("modals.combatRating.weight")} {row.weight}
                    </div>
                  </div>
                </div>
                {open === index ? (
                  <p data-testid="category-help" className="mt-2 text-xs text-muted-foreground">
                    {t(`modals.combatRating.metrics.${row.id}.desc`)}
                  </p>
                ) : null}
                <div className="mt-2 h-1.5 w-full bg-muted">
                  <div
                    className={mergeClasses("h-full", look.bar)}
                    style={{ width: `${row.bar}%` }}
                  />
                </div>
              </div>
            );
          })}
        </div>

        <div className="border border-line bg-panel p-4">
          <h3 className="mb-3 text-sm font-semibold uppercase tracking-wider">
            {t("modals.combatRating.trend")}
          </h3>
          <div className="grid grid-cols-2 gap-3 text-sm">
            <div data-testid="trend-strong" className="flex items-center gap-2">
              <TrendingUp aria-hidden className="size-4 text-success" />
              <span className="text-muted-foreground">{t("modals.combatRating.strength")}</span>
              <span className="font-semibold">{strongest ? firstWord(name(strongest)) : "—"}</span>
            </div>
            <div data-testid="trend-weak" className="flex items-center gap-2">
              <TrendingDown aria-hidden className="size-4 text-destructive" />
              <span className="text-muted-foreground">{t("modals.combatRating.weakness")}</span>
              <span className="font-semibold">{weakest ? firstWord(name(weakest)) : "—"}</span>
            </div>
          </div>
        </div>
      </div>

      <div className="border-t border-line p-4">
        <button
          type="button"
          onClick={goBack}
          className="flex w-full items-center justify-center gap-2 border border-line bg-panel py-2.5 text-sm font-semibold uppercase tracking-wider hover:border-primary hover:text-primary"
        >
          <ChevronLeft aria-hidden className="size-4" />
          {t("modals.combatRating.backToAnalysis")}
        </button>
      </div>
    </div>
  );
}

export default CombatRatingView;
