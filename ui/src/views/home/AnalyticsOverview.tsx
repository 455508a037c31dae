import { Activity, BarChart3, ChevronRight, Crosshair, Target, Trophy } from "lucide-react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../components/mergeClasses";
import { CombatGlyph } from "../../components/performance/CombatGlyph";
import { IconTile } from "../../components/performance/IconTile";
import { tierSurface } from "../../components/tierStyles";
import type { RankedLeague, RankedSummary } from "../../core/records/season";
import { FallbackImage } from "../../static-data/FallbackImage";
import { useSoloQueueEmblem } from "../../static-data/soloQueueEmblem";
import { rankCrestUrl, remoteEmblemUrl } from "../../static-data/urls";
import { uiStore } from "../../stores/uiStore";
import { HoverCard } from "./HoverCard";
import { indicatorCards, tierLabel, type IndicatorCard, type IndicatorTheme } from "./indicators";
import { text } from "../../core/records/read";
import { Pulse } from "../../components/motion/Pulse";
import { computePromotionProbability } from "./promotion";
import { PromotionGauge } from "./PromotionGauge";
import { ResourceBar } from "./ResourceBar";
import { resourceRows } from "./resourceBar";

const THEMES: Readonly<
  Record<
    IndicatorTheme,
    { chip: string; border: string; bar: string; ring: string; icon: typeof Trophy | null }
  >
> = {
  winrate: {
    chip: "bg-indicator-winrate-muted text-indicator-winrate-foreground",
    border: "border-l-indicator-winrate-foreground",
    bar: "bg-indicator-winrate-foreground/55",
    ring: "ring-indicator-winrate-foreground/35",
    icon: Trophy,
  },
  kda: {
    chip: "bg-indicator-kda-muted text-indicator-kda-foreground",
    border: "border-l-indicator-kda-foreground",
    bar: "bg-indicator-kda-foreground/55",
    ring: "ring-indicator-kda-foreground/35",
    icon: Crosshair,
  },
  cs: {
    chip: "bg-indicator-cs-muted text-indicator-cs-foreground",
    border: "border-l-indicator-cs-foreground",
    bar: "bg-indicator-cs-foreground/55",
    ring: "ring-indicator-cs-foreground/35",
    icon: Target,
  },
  combat: {
    chip: "bg-indicator-combat-muted text-indicator-combat-foreground",
    border: "border-l-indicator-combat-foreground",
    bar: "bg-indicator-combat-foreground/55",
    ring: "ring-indicator-combat-foreground/35",
    icon: null,
  },
};

function TrendChip({ card }: { card: IndicatorCard }) {
  const theme = THEMES[card.theme];
  return (
    <span
      className={mergeClasses(
        "px-1.5 py-0.5 font-mono text-2xs",
        card.trendUp ? mergeClasses("ring-1", theme.ring) : "text-muted-foreground",
      )}
    >
      {card.trend}
    </span>
  );
}

function CardIcon({ theme }: { theme: IndicatorTheme }) {
  const Icon = THEMES[theme].icon;
  return Icon ? <Icon aria-hidden className="size-4" /> : <CombatGlyph className="size-4" />;
}

function Indicator({ card }: { card: IndicatorCard }) {
  const { t } = useTranslation();
  const theme = THEMES[card.theme];
  const key = `commandCenter.analyticsOverview.indicators.${card.group}` as const;
  return (
    <div
      data-indicator={card.theme}
      className={mergeClasses(
        "group relative border border-line border-l-2 bg-panel p-4",
        theme.border,
      )}
    >
      <div className="flex items-center gap-2">
        <span className={mergeClasses("flex size-8 items-center justify-center", theme.chip)}>
          <CardIcon theme={card.theme} />
        </span>
        <span className="text-xs uppercase tracking-wider text-muted-foreground">
          {t(`${key}.label`)}
        </span>
      </div>
      <div className="mt-2 flex items-end justify-between">
        <span data-testid="indicator-value" className="font-display text-3xl font-black">
          {card.value}
        </span>
        <TrendChip card={card} />
      </div>
      <div className="absolute inset-x-0 bottom-0 h-1 bg-muted">
        <div className={mergeClasses("h-full", theme.bar)} style={{ width: `${card.bar}%` }} />
      </div>
      <HoverCard>
        <div className="mb-1 font-semibold">{t("commandCenter.analyticsOverview.howToRead")}</div>
        <p className="text-muted-foreground">{t(`${key}.description`)}</p>
        <div className="my-2 border-t border-line" />
        <p className="text-muted-foreground">{t(`${key}.comparison`)}</p>
      </HoverCard>
    </div>
  );
}

function CombatCard({ card, summary }: { card: IndicatorCard; summary: RankedSummary }) {
  const { t } = useTranslation();
  const openDialog = uiStore((state) => state.openDialog);
  const theme = THEMES.combat;
  const key = "commandCenter.analyticsOverview.indicators.combat";
  const open = () => openDialog({ name: "combatRating", summary });
  return (
    <div className="group relative">
      <div
        role="button"
        tabIndex={0}
        data-indicator="combat"
        aria-label={t("commandCenter.analyticsOverview.combatCardLabel")}
        onClick={open}
        onKeyDown={(event) => {
          if (event.key === "Enter" || event.key === " ") {
            event.preventDefault();
            open();
          }
        }}
        className={mergeClasses(
          "relative flex cursor-pointer items-center justify-between gap-4 border border-line border-l-2 bg-panel p-4 hover:border-indicator-combat-foreground/60",
          theme.border,
        )}
      >
        <div className="flex items-center gap-3">
          <span className={mergeClasses("flex size-10 items-center justify-center", theme.chip)}>
            <CombatGlyph className="size-5" />
          </span>
          <div>
            <div className="flex items-center gap-2 text-xs uppercase tracking-wider text-muted-foreground">
              {t(`${key}.label`)}
              <span className="border border-line px-1 text-3xs">
                {t("modals.combatRating.global")}
              </span>
            </div>
            <span data-testid="indicator-value" className="font-display text-4xl font-black">
              {card.value}
            </span>
          </div>
        </div>
        <div className="flex items-center gap-4">
          <TrendChip card={card} />
          <span className="flex items-center gap-1 text-xs uppercase tracking-wider text-indicator-combat-foreground">
            {t("commandCenter.analyticsOverview.detailedBreakdown")}{" "}
            <ChevronRight aria-hidden className="size-4" />
          </span>
        </div>
        <div className="absolute inset-x-0 bottom-0 h-1 bg-muted">
          <div className={mergeClasses("h-full", theme.bar)} style={{ width: `${card.bar}%` }} />
        </div>
      </div>
      <HoverCard>
        <div className="mb-1 font-semibold">{t("commandCenter.analyticsOverview.seasonIndex")}</div>
        <p className="text-muted-foreground">{t(`${key}.description`)}</p>
        <div className="my-2 border-t border-line" />
        <p className="text-muted-foreground">{t(`${key}.comparison`)}</p>
        <p className="mt-2 text-indicator-combat-foreground">{t(`${key}.detailHint`)}</p>
      </HoverCard>
    </div>
  );
}

function OverviewPlaceholder() {
  return (
    <div data-testid="overview-loading" className="space-y-4">
      <Pulse className="h-8 w-64" />
      <div className="grid gap-4 xl:grid-cols-3">
        <Pulse className="h-72 xl:row-span-2" />
        <Pulse className="h-40 xl:col-span-2" />
        <div className="grid grid-cols-3 gap-4 xl:col-span-2">
          <Pulse className="h-24" />
          <Pulse className="h-24" />
          <Pulse className="h-24" />
        </div>
      </div>
      <Pulse className="h-20" />
    </div>
  );
}

export function AnalyticsOverview({
  summary,
  loading,
  rankedLeagues,
}: {
  summary: RankedSummary | null | undefined;
  loading: boolean;
  rankedLeagues: readonly RankedLeague[];
  topChampions?: unknown;
}) {
  const { t } = useTranslation();
  const { soloQueue, emblemUrl } = useSoloQueueEmblem(loading ? undefined : rankedLeagues);
  if (loading) return <OverviewPlaceholder />;

  const soloTier = text(soloQueue?.tier);
  const label = tierLabel(soloTier, t("commandCenter.analyticsOverview.benchmarks.reference"));
  const rows = resourceRows(summary);
  const cards = summary ? indicatorCards(summary, soloQueue) : [];
  const combat = cards.find((card) => card.interactive);
  const emblem = emblemUrl || remoteEmblemUrl(soloTier) || rankCrestUrl("unranked");

  return (
    <section
      data-testid="analytics-overview"
      className="space-y-5 border border-line bg-card/80 p-5"
    >
      <header className="flex items-center gap-4">
        <span
          className={mergeClasses(
            "flex size-14 items-center justify-center",
            tierSurface(soloTier),
          )}
        >
          <FallbackImage
            src={emblem}
            fallback={rankCrestUrl(soloTier || "unranked")}
            alt={soloTier ? `Emblema ${soloTier}` : "Sin clasificar"}
            className="size-12 object-contain"
          />
        </span>
        <div>
          <h2 className="font-display text-xl font-bold uppercase tracking-wide">
            {t("commandCenter.analyticsOverview.yourSeason")}
          </h2>
          <p className="text-sm text-muted-foreground">
            {t("commandCenter.analyticsOverview.comparativeAnalysis")}
          </p>
        </div>
      </header>

      <div className="grid gap-5 xl:grid-cols-3">
        <div className="flex flex-col items-center justify-center gap-2 border border-line bg-panel/60 p-5 text-center xl:row-span-2">
          <span className="text-3xs uppercase tracking-[0.3em] text-brand-accent">
            {t("commandCenter.analyticsOverview.predictiveAI")}
          </span>
          <h3 className="font-display text-lg font-bold uppercase">
            {t("commandCenter.analyticsOverview.promotion.title")}
          </h3>
          <PromotionGauge value={summary ? computePromotionProbability(summary) : null} />
          <p className="text-xs text-muted-foreground">
            {t("commandCenter.analyticsOverview.promotion.microHint")}
          </p>
        </div>

        <div className="space-y-3 xl:col-span-2">
          <div className="flex items-center gap-3">
            <IconTile tone="surface">
              <BarChart3 aria-hidden className="size-5" />
            </IconTile>
            <h3 className="font-display text-base font-bold uppercase tracking-wide">
              {t("commandCenter.analyticsOverview.aportacionRecursos")}
            </h3>
          </div>
          <div className="grid gap-3 md:grid-cols-2">
            {rows.map((row) => (
              <ResourceBar key={row.spec.kind} row={row} tierLabel={label} />
            ))}
          </div>
        </div>

        {cards.length > 0 ? (
          <div className="space-y-3 xl:col-span-2">
            <h3 className="flex items-center gap-2 text-sm font-semibold uppercase tracking-wider">
              <Activity aria-hidden className="size-4 text-primary" />
              {t("commandCenter.analyticsOverview.title")}
            </h3>
            <div className="grid gap-3 md:grid-cols-3">
              {cards
                .filter((card) => !card.interactive)
                .map((card) => (
                  <Indicator key={card.theme} card={card} />
                ))}
            </div>
          </div>
        ) : null}
      </div>

      {combat && summary ? <CombatCard card={combat} summary={summary} /> : null}
    </section>
  );
}
