import { Activity, FileText } from "lucide-react";
import { useCallback, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { RetryLine } from "../../components/RetryLine";
import { tierBorderClass } from "../../components/tierStyles";
import { seasonLabel } from "../../layout/season";
import { appStore } from "../../stores/appStore";
import { uiStore } from "../../stores/uiStore";
import { useChampionsData } from "../../queries/staticData";
import { findChampionByKey } from "../../static-data/documents";
import { useSoloQueueEmblem } from "../../static-data/soloQueueEmblem";
import { addressVersion } from "../../core/version";
import { Pulse } from "../../components/motion/Pulse";
import { ActivityCalendar } from "./charts/ActivityCalendar";
import { EvolutionChart } from "./charts/EvolutionChart";
import { HourlyChart } from "./charts/HourlyChart";
import { buildRadarData, evolutionSeries, hourlyBuckets, type Granularity } from "./charts/indices";
import { PerformanceRadar } from "./charts/PerformanceRadar";
import {
  cleanMatchups,
  findChampionByName,
  matchupsByRole,
  mergeMatchups,
  roleEntries,
} from "./matchups";
import { MasteryGrid } from "./MasteryGrid";
import { MatchupAnalysis } from "./MatchupAnalysis";
import { finite } from "../../core/records/read";
import { SpecializationPanel } from "./SpecializationPanel";
import { TacticalList } from "./TacticalList";
import { computeTacticalInsights } from "./tactical";
import { useAnalytics } from "../../queries/useAnalytics";

function Backdrop() {
  return (
    <div aria-hidden className="pointer-events-none fixed inset-0 -z-10 overflow-hidden">
      {/* Soft spots drawn as gradients: a blur filter this large costs every repaint dearly
          where the page is drawn without a GPU. */}
      <div
        className="absolute -left-32 top-10 size-[28rem]"
        style={{
          background:
            "radial-gradient(closest-side, color-mix(in oklch, var(--brand-accent) 12%, transparent), transparent)",
        }}
      />
      <div
        className="absolute right-0 top-1/3 size-[32rem]"
        style={{ background: "radial-gradient(closest-side, rgb(59 130 246 / 0.12), transparent)" }}
      />
      <div
        className="absolute inset-0 opacity-[0.04]"
        style={{
          backgroundImage:
            "linear-gradient(#fff 1px, transparent 1px), linear-gradient(90deg, #fff 1px, transparent 1px)",
          backgroundSize: "56px 56px",
        }}
      />
    </div>
  );
}

export default function AnalyticsView() {
  const { t, i18n } = useTranslation();
  const hydrated = appStore((state) => state._hasHydrated);
  const summoner = appStore((state) => state.summonerData);
  const region = appStore((state) => state.selectedRegion);
  const year = appStore((state) => state.selectedYear);
  const split = appStore((state) => state.selectedSplit);
  const version = addressVersion(appStore((state) => state.dataDragonVersion));
  const openDialog = uiStore((state) => state.openDialog);
  const [granularity, setGranularity] = useState<Granularity>("weekly");
  const [radarRole, setRadarRole] = useState("ALL");

  const query = useAnalytics({
    region: region ?? "la1",
    puuid: summoner?.puuid ?? "",
    enabled: !!summoner && !!region,
  });
  const data = query.data;
  const champions = useChampionsData();
  const { userRankTier } = useSoloQueueEmblem(
    data ? (Array.isArray(data.ranked_leagues) ? data.ranked_leagues : []) : undefined,
  );
  const tierBorder = tierBorderClass(userRankTier);

  const games = useMemo(() => (Array.isArray(data?.recent_games) ? data.recent_games : []), [data]);
  // Computed per answer; texts also per language.
  const series = useMemo(
    () => evolutionSeries(games, granularity, i18n.language, t),
    [games, granularity, i18n.language, t],
  );
  const radarAll = useMemo(() => buildRadarData(data, "ALL", t), [data, t]);
  const radarRoleData = useMemo(
    () => (radarRole === "ALL" ? radarAll : buildRadarData(data, radarRole, t)),
    [data, radarRole, radarAll, t],
  );
  const hours = useMemo(() => hourlyBuckets(games), [games]);
  const roles = useMemo(() => roleEntries(data?.role_stats), [data]);
  const merged = useMemo(() => mergeMatchups(data?.raw_matchups), [data]);
  const rawMatchups = useMemo(() => cleanMatchups(data?.raw_matchups), [data]);
  const byRole = useMemo(() => matchupsByRole(merged), [merged]);
  const insights = useMemo(
    () =>
      data?.recent_games && data.ranked_summary
        ? computeTacticalInsights(
            data.recent_games,
            data.ranked_summary,
            data.role_stats,
            data.raw_matchups,
            t,
          )
        : [],
    [data, t],
  );
  const championsDocument = champions.data;
  const byId = useCallback(
    (id: number) => findChampionByKey(championsDocument, id),
    [championsDocument],
  );
  const byName = useCallback(
    (name: string) => findChampionByName(championsDocument, name),
    [championsDocument],
  );

  if (!hydrated || (query.isLoading && !data)) {
    return (
      <section data-view="analytics" className="flex h-[80vh] items-center justify-center">
        <div
          role="status"
          aria-label={t("common.loading")}
          className="size-10 animate-spin rounded-full border-2 border-brand-accent border-t-transparent"
        />
      </section>
    );
  }
  if (!summoner) return <section data-view="analytics" />;
  const retry = () => void query.refetch();
  // Without an answer the figures would be zeros presented as the player's season.
  const failed = query.isError && !data;

  const summary = data?.ranked_summary;
  const totalGames = finite(summary?.total_ranked_games);
  return (
    <section
      data-view="analytics"
      data-state={data ? "ready" : failed ? "failed" : "empty"}
      className="relative mx-auto w-full max-w-[1480px] space-y-6 p-6"
    >
      <Backdrop />
      {query.isError ? <RetryLine onRetry={retry} retrying={query.isFetching} /> : null}
      <header className="flex flex-wrap items-end justify-between gap-6 border border-line bg-panel/60 p-6">
        <div>
          <div className="mb-3 flex flex-wrap items-center gap-2 text-xs">
            <span className="border border-line px-2 py-1 font-bold uppercase">
              {seasonLabel(year, split, " • ")}
            </span>
            <span className="border border-line px-2 py-1 font-mono">v{version}</span>
            {failed ? null : (
              <span
                className="flex items-center gap-2 border border-line px-2 py-1"
                data-games-analyzed={totalGames}
              >
                <Pulse as="span" className="size-2 rounded-full bg-success-400" />
                {t("analytics.gamesAnalyzed", { count: totalGames })}
              </span>
            )}
            <button
              type="button"
              data-action="open-report"
              onClick={() => openDialog({ name: "memeReport" })}
              className="flex items-center gap-1 border border-brand-accent/50 bg-brand-accent/10 px-2 py-1 font-bold uppercase text-brand-accent hover:bg-brand-accent/20"
            >
              <FileText aria-hidden className="size-3.5" />
              {t("analytics.downloadReport")}
            </button>
          </div>
          <h1 className="flex items-center gap-3 font-display text-3xl font-bold uppercase tracking-wide">
            <Activity aria-hidden className="size-7 text-brand-accent" />
            {t("analytics.title")}
          </h1>
          <p className="text-sm text-muted-foreground">{t("analytics.subtitle")}</p>
        </div>
        {failed ? null : (
          <div className="flex gap-3">
            <div className="border border-line bg-background/40 px-5 py-3 text-right">
              <div className="text-3xs uppercase tracking-wider text-muted-foreground">
                {t("analytics.efficiencyIndex")}
              </div>
              <div
                className="font-mono text-2xl font-bold text-brand-accent"
                data-figure="efficiency"
              >
                {finite(summary?.combat_rating).toFixed(2)}
              </div>
            </div>
            <div className="border border-line bg-background/40 px-5 py-3 text-right">
              <div className="text-3xs uppercase tracking-wider text-muted-foreground">
                {t("analytics.winRateGlobal")}
              </div>
              <div className="font-mono text-2xl font-bold" data-figure="winRate">
                {finite(summary?.overall_win_rate).toFixed(1)}%
              </div>
            </div>
          </div>
        )}
      </header>
      {failed ? null : (
        <>
          <div className="grid gap-6 lg:grid-cols-12">
            <div className="space-y-6 lg:col-span-8">
              <EvolutionChart
                data={series}
                granularity={granularity}
                onGranularityChange={setGranularity}
                tierBorder={tierBorder}
              />
              <div className={`border border-line bg-panel/60 p-5 ${tierBorder}`}>
                <ActivityCalendar games={games} year={year} split={split} />
              </div>
              <div className="grid gap-6 md:grid-cols-2">
                <SpecializationPanel entries={roles} />
                <section data-section="hourly" className="border border-line bg-panel/60 p-5">
                  <h2 className="font-display text-lg font-bold uppercase tracking-wide">
                    {t("analytics.hourly.title")}
                  </h2>
                  <p className="mb-4 text-xs text-muted-foreground">
                    {t("analytics.hourly.subtitle")}
                  </p>
                  <HourlyChart buckets={hours} />
                </section>
              </div>
            </div>
            <div className="space-y-6 lg:sticky lg:top-6 lg:col-span-4 lg:self-start">
              <PerformanceRadar data={radarRoleData} role={radarRole} onRoleChange={setRadarRole} />
              <TacticalList insights={insights} />
            </div>
          </div>
          <MasteryGrid
            champions={Array.isArray(data?.top_champions) ? data.top_champions : []}
            matchups={rawMatchups}
            version={version}
            byId={byId}
            byName={byName}
          />
          <MatchupAnalysis
            byRole={byRole}
            merged={merged}
            version={version}
            byName={byName}
            totalGames={totalGames}
          />
        </>
      )}
    </section>
  );
}
