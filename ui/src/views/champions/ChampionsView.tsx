import { useCallback, useDeferredValue, useMemo, useState } from "react";
import {
  ArrowDownAZ,
  ArrowUpAZ,
  BarChart3,
  Clock,
  Filter,
  ArrowUpDown,
  Search,
  SlidersHorizontal,
  Sparkles,
  Target,
  Trophy,
  ZapOff,
} from "lucide-react";
import { useTranslation } from "react-i18next";
import { Checkbox } from "../../components/Checkbox";
import {
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
} from "../../components/Select";
import type { RankedLeague, TopChampionStats } from "../../core/records/season";
import type { ChampionMasteryEntry } from "../../core/records/summoner";
import { useChampionsData } from "../../queries/staticData";
import { useSoloQueueEmblem } from "../../static-data/soloQueueEmblem";
import { appStore } from "../../stores/appStore";
import { uiStore } from "../../stores/uiStore";
import { list } from "../../core/records/read";
import { Pulse } from "../../components/motion/Pulse";
import { useDashboard } from "../../queries/useDashboard";
import { ChampionCard } from "./ChampionCard";
import { useChampionMastery } from "../../queries/useChampionMastery";
import { useSettled } from "./useSettled";
import {
  CLASS_FILTERS,
  DATA_RANGES,
  SORT_KEYS,
  byChampionKey,
  championEntries,
  filterChampions,
  sortChampions,
  summaryFigures,
  zeroRecord,
  type ChampionEntry,
  type Direction,
  type SortKey,
} from "./rules";
import type { TranslationKey } from "../../i18n/keys";

const TERM_DELAY_MS = 200;

const SORT_LABELS: Readonly<Record<SortKey, TranslationKey>> = {
  mastery: "champions.filters.sort.mastery",
  name: "champions.filters.sort.name",
  role: "champions.filters.role",
  winrate: "champions.filters.sort.winrate",
  games: "champions.filters.sort.games",
};

const isSortKey = (value: string): value is SortKey =>
  (SORT_KEYS as readonly string[]).includes(value);

export default function ChampionsView() {
  const { t, i18n } = useTranslation();
  const summoner = appStore((state) => state.summonerData);
  const region = appStore((state) => state.selectedRegion);
  const version = appStore((state) => state.dataDragonVersion);
  const openDialog = uiStore((state) => state.openDialog);

  const [search, setSearch] = useState("");
  const term = useSettled(search, TERM_DELAY_MS);
  const [classFilter, setClassFilter] = useState<string>("all");
  const [sortKey, setSortKey] = useState<SortKey>("mastery");
  const [direction, setDirection] = useState<Direction>("desc");
  const [seasonOnly, setSeasonOnly] = useState(true);
  const [range, setRange] = useState("20");

  const champions = useChampionsData();
  const mastery = useChampionMastery(region, summoner?.puuid);
  const dashboard = useDashboard({
    region: region ?? "la1",
    puuid: summoner?.puuid ?? "",
    matchCount: Number(range),
    isSeasonal: seasonOnly,
    enabled: Boolean(summoner && region),
  });
  useSoloQueueEmblem(
    dashboard.data ? list<RankedLeague>(dashboard.data.ranked_leagues) : undefined,
  );

  const top = dashboard.data?.top_champions;
  const entries = useMemo(() => championEntries(champions.data), [champions.data]);
  const masteryByKey = useMemo(
    () => byChampionKey<ChampionMasteryEntry>(mastery.data),
    [mastery.data],
  );
  const recordByKey = useMemo(() => byChampionKey<TopChampionStats>(top), [top]);
  const summary = useMemo(() => summaryFigures(top), [top]);
  const language = i18n.language;
  const shown = useMemo(() => {
    const passing = filterChampions(entries, { term, classFilter, seasonOnly }, recordByKey);
    return sortChampions(
      passing,
      { term, sortKey, direction, locale: language },
      masteryByKey,
      recordByKey,
    );
  }, [
    entries,
    term,
    classFilter,
    seasonOnly,
    recordByKey,
    sortKey,
    direction,
    language,
    masteryByKey,
  ]);
  // The grid follows at the pace the page can draw it; typing stays responsive.
  const cards = useDeferredValue(shown);
  const numberLocale = language.startsWith("es") ? "es-MX" : "en-US";

  const open = useCallback(
    (entry: ChampionEntry) =>
      openDialog({
        name: "championDetail",
        champion: recordByKey.get(entry.key) ?? zeroRecord(entry.key),
      }),
    [openDialog, recordByKey],
  );

  if (champions.isPending) {
    return (
      <section
        data-view="champions"
        data-state="loading"
        className="flex h-[70vh] items-center justify-center"
      >
        <Pulse
          as="span"
          className="font-display text-lg uppercase tracking-widest text-muted-foreground"
        >
          {t("champions.loadingList")}
        </Pulse>
      </section>
    );
  }

  const clearFilters = () => {
    setSearch("");
    setClassFilter("all");
    setSeasonOnly(false);
  };

  return (
    <section
      data-view="champions"
      data-state={cards.length === 0 ? "empty" : "ready"}
      className="mx-auto w-full max-w-[1800px] space-y-6 p-6"
    >
      <header className="relative flex flex-wrap items-end justify-between gap-6 overflow-hidden border border-line bg-card p-8">
        <Sparkles aria-hidden className="absolute right-4 top-4 size-16 text-primary/10" />
        <div className="space-y-3">
          <span className="inline-flex items-center gap-1.5 border border-primary/40 bg-primary/10 px-2 py-0.5 text-2xs uppercase tracking-wider text-primary">
            <Target aria-hidden className="size-3" />
            {t("champions.arsenal")}
          </span>
          <h1 className="font-display text-4xl font-black uppercase">
            {t("champions.headingMine")}{" "}
            <span className="bg-gradient-to-r from-primary to-info-400 bg-clip-text text-transparent">
              {t("champions.championsSpan")}
            </span>
          </h1>
          <p className="text-sm text-muted-foreground">{t("champions.subtitle")}</p>
          <div className="flex flex-wrap items-center gap-2 text-xs">
            <span className="flex items-center gap-1.5 border border-line px-2 py-1">
              <BarChart3 aria-hidden className="size-3.5" />
              {t("champions.stats.averageKda")}:{" "}
              <span data-testid="average-kda" className="font-mono">
                {summary.averageKda}
              </span>
            </span>
            <span className="flex items-center gap-1.5 border border-line px-2 py-1">
              <Trophy aria-hidden className="size-3.5" />
              {t("champions.stats.championsCount")}:{" "}
              <span data-testid="champions-count" className="font-mono">
                {summary.count}
              </span>
            </span>
            <label className="flex cursor-pointer items-center gap-2 border border-primary/40 bg-primary/5 px-2 py-1">
              <Checkbox
                data-testid="season-only"
                checked={seasonOnly}
                onCheckedChange={(value) => setSeasonOnly(value === true)}
              />
              {t("champions.filters.seasonOnly")}
            </label>
          </div>
        </div>
        <div className="relative w-full max-w-[24rem]">
          <Search
            aria-hidden
            className="absolute left-3 top-1/2 size-4 -translate-y-1/2 text-muted-foreground"
          />
          <input
            type="search"
            data-testid="champion-search"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder={t("champions.searchPlaceholder")}
            className="h-10 w-full border border-line bg-background pl-9 pr-3 text-sm outline-none focus:border-primary"
          />
        </div>
      </header>

      <div className="flex flex-wrap items-center gap-3 border border-line bg-panel p-3">
        <span className="flex items-center gap-1.5 border border-line px-2 py-1 text-xs uppercase">
          <SlidersHorizontal aria-hidden className="size-3.5" />
          {t("common.search")}
        </span>
        <Select value={classFilter} onValueChange={setClassFilter}>
          {/* 150 px at least, wider when a label needs it ("Todos los roles" with its icon). */}
          <SelectTrigger data-testid="class-filter" className="w-auto min-w-[150px]">
            <Filter aria-hidden />
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            {CLASS_FILTERS.map((option) => (
              <SelectItem key={option} value={option}>
                {t(`champions.filters.roles.${option}`)}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        <Select value={sortKey} onValueChange={(value) => isSortKey(value) && setSortKey(value)}>
          <SelectTrigger data-testid="sort-key" className="w-auto min-w-[150px]">
            <ArrowUpDown aria-hidden />
            <SelectValue placeholder={t("champions.filters.sortBy")} />
          </SelectTrigger>
          <SelectContent>
            {SORT_KEYS.map((option) => (
              <SelectItem key={option} value={option}>
                {t(SORT_LABELS[option])}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        <button
          type="button"
          data-testid="sort-direction"
          data-direction={direction}
          aria-label={direction}
          onClick={() => setDirection((current) => (current === "asc" ? "desc" : "asc"))}
          className="flex size-9 items-center justify-center border border-line hover:border-primary"
        >
          {direction === "asc" ? (
            <ArrowUpAZ aria-hidden className="size-4" />
          ) : (
            <ArrowDownAZ aria-hidden className="size-4" />
          )}
        </button>
        <div className="ml-auto flex items-center gap-2 text-xs">
          <Clock aria-hidden className="size-3.5" />
          {t("champions.dataRange")}
          <Select value={range} onValueChange={setRange}>
            <SelectTrigger data-testid="data-range" className="w-[140px] text-primary">
              <SelectValue placeholder={t("champions.matches")} />
            </SelectTrigger>
            <SelectContent>
              {DATA_RANGES.map(([value, key]) => (
                <SelectItem key={value} value={value}>
                  {t(`champions.dataRangeOptions.${key}`)}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </div>
      </div>

      <div className="grid grid-cols-1 gap-6 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4 2xl:grid-cols-5">
        {cards.map((entry, index) => (
          <ChampionCard
            key={`${entry.key}:${index}`}
            entry={entry}
            record={recordByKey.get(entry.key)}
            mastery={masteryByKey.get(entry.key)}
            version={version}
            numberLocale={numberLocale}
            onOpen={open}
          />
        ))}
      </div>

      {cards.length === 0 ? (
        <div
          data-testid="champions-empty"
          className="flex flex-col items-center gap-3 py-16 text-center"
        >
          <ZapOff aria-hidden className="size-10 text-muted-foreground" />
          <h2 className="font-display text-xl font-bold uppercase">{t("common.none")}</h2>
          <p className="text-sm text-muted-foreground">{t("champions.noResults")}</p>
          <button
            type="button"
            onClick={clearFilters}
            className="border border-primary px-4 py-2 text-sm font-semibold uppercase text-primary hover:bg-primary/10"
          >
            {t("champions.clearFilters")}
          </button>
        </div>
      ) : null}
    </section>
  );
}
