import { lazy, Suspense } from "react";
import { motion } from "framer-motion";
import { Loader2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { RetryLine } from "../../components/RetryLine";
import { seasonLabel } from "../../layout/season";
import { useSoloQueueEmblem } from "../../static-data/soloQueueEmblem";
import { appStore } from "../../stores/appStore";
import { list } from "../../core/records/read";
import { Spin } from "../../components/motion/Pulse";
import { SummonerHero } from "./SummonerHero";
import { useDashboard } from "../../queries/useDashboard";
import type { MatchSummary } from "../../core/records/matches";
import type { RankedLeague, TopChampionStats } from "../../core/records/season";

const HomeSections = lazy(() => import("./HomeSections"));

export default function HomeView() {
  const { t } = useTranslation();
  const hydrated = appStore((state) => state._hasHydrated);
  const summoner = appStore((state) => state.summonerData);
  const region = appStore((state) => state.selectedRegion);
  const year = appStore((state) => state.selectedYear);
  const split = appStore((state) => state.selectedSplit);
  const dashboard = useDashboard({
    region: region ?? "la1",
    puuid: summoner?.puuid ?? "",
    matchCount: -1,
    isSeasonal: true,
    enabled: Boolean(summoner && region),
  });
  const data = dashboard.data;
  const leagues = list<RankedLeague>(data?.ranked_leagues);
  // Keeps the interface store's tier on this account's solo queue while the home is shown.
  useSoloQueueEmblem(data ? leagues : undefined);

  if (!hydrated) {
    return (
      <section
        data-view="home"
        data-state="hydrating"
        className="flex h-[80vh] items-center justify-center"
      >
        <Spin className="text-primary">
          <Loader2 aria-hidden className="size-10" />
        </Spin>
      </section>
    );
  }
  if (!summoner || !region) return <section data-view="home" data-state="no-account" />;

  const loading = dashboard.isLoading;
  const summary = data?.ranked_summary ?? null;
  const top = list<TopChampionStats>(data?.top_champions);
  const games = list<MatchSummary>(data?.recent_games);
  const state = loading ? "loading" : dashboard.isError ? "failed" : data ? "ready" : "empty";
  const retry = () => void dashboard.refetch();

  return (
    <section
      data-view="home"
      data-state={state}
      className="mx-auto w-full max-w-[1400px] space-y-6 p-6"
    >
      <header className="flex flex-wrap items-end justify-between gap-4 border-b border-line pb-4">
        <div>
          <span className="text-3xs uppercase tracking-[0.3em] text-success">
            {t("commandCenter.systemOnline")}
          </span>
          <h1 className="flex items-center gap-2 font-display text-3xl font-black uppercase tracking-wide">
            {t("commandCenter.title")}
            <span className="size-2 bg-primary" />
          </h1>
          <p className="text-sm text-muted-foreground">{t("commandCenter.subtitle")}</p>
        </div>
        <span
          data-testid="season-chip"
          className="border border-line bg-panel px-3 py-1 font-mono text-xs"
        >
          {seasonLabel(year, split, " - ")}
        </span>
      </header>
      {dashboard.isError ? <RetryLine onRetry={retry} retrying={dashboard.isFetching} /> : null}
      {dashboard.isError && !data ? null : (
        <div className="grid grid-cols-12 gap-6">
          <motion.div
            className="col-span-12"
            initial={{ opacity: 0, y: 20 }}
            animate={{ opacity: 1, y: 0 }}
            transition={{ duration: 0.4 }}
          >
            <SummonerHero
              data={summoner}
              region={region}
              rankedLeagues={leagues}
              rankedSummary={summary}
              loading={loading}
            />
          </motion.div>
          <Suspense fallback={null}>
            <HomeSections
              summary={summary}
              loading={loading}
              leagues={leagues}
              top={top}
              games={games}
            />
          </Suspense>
        </div>
      )}
    </section>
  );
}
