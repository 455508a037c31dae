import { useCallback, useMemo } from "react";
import { Loader2, ChevronDown, RotateCw } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { useSoloQueueEmblem } from "../../static-data/soloQueueEmblem";
import { addressVersion } from "../../core/version";
import { appStore } from "../../stores/appStore";
import { uiStore } from "../../stores/uiStore";
import type { Match } from "../../core/records/matchRecord";
import { HistoryHeader } from "./HistoryHeader";
import { HistoryRow } from "./HistoryRow";
import { loadedMatches, rankHeader, rowKeys, seasonStats, soloRecord } from "./historyRules";
import { useHistory } from "../../queries/useHistory";

const PULSE = "animate-pulse bg-muted/60";

export default function HistoryView() {
  const { t, i18n } = useTranslation();
  const summoner = appStore((state) => state.summonerData);
  const region = appStore((state) => state.selectedRegion) ?? "la1";
  const version = addressVersion(appStore((state) => state.dataDragonVersion));
  const openDialog = uiStore((state) => state.openDialog);
  const openScoringHelp = useCallback(() => openDialog({ name: "scoringHelp" }), [openDialog]);
  const puuid = summoner?.puuid ?? "";
  const query = useHistory(region, puuid, summoner !== null);

  const pages = useMemo(() => query.data?.pages ?? [], [query.data]);
  const lastPage = pages[pages.length - 1];
  const matches = useMemo(() => loadedMatches(pages), [pages]);
  const keys = useMemo(() => rowKeys(matches), [matches]);
  const stats = useMemo(() => seasonStats(matches), [matches]);
  useSoloQueueEmblem(lastPage?.rankedLeagues);

  const onOpen = useCallback(
    (match: Match) => openDialog({ name: "matchDetail", match: match.raw }),
    [openDialog],
  );
  const spanish = i18n.language.startsWith("es");

  if (query.isPending) {
    return (
      <section
        data-view="history"
        data-state="loading"
        className="mx-auto flex w-full max-w-[80rem] flex-col gap-6 p-8"
      >
        <div className="grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-4">
          {[0, 1, 2, 3].map((i) => (
            <div key={i} className={`h-32 ${PULSE}`} />
          ))}
        </div>
        <div className={`h-[600px] ${PULSE}`} />
      </section>
    );
  }

  // A failed further page keeps the rows already shown; only a failed first page is the error.
  if (query.isError && pages.length === 0) {
    return (
      <section
        data-view="history"
        data-state="error"
        className="mx-auto flex w-full max-w-[80rem] flex-col items-center gap-2 p-16 text-center"
      >
        <h2 className="text-lg font-bold text-destructive">{t("history.errorLoading")}</h2>
        <p className="text-sm text-muted-foreground">{t("history.errorSubtitle")}</p>
      </section>
    );
  }

  const rank = rankHeader(lastPage);
  return (
    <section
      data-view="history"
      data-state="ready"
      className="mx-auto flex w-full max-w-[80rem] flex-col gap-6 p-8"
    >
      <h1 className="text-2xl font-black uppercase tracking-wide">{t("history.title")}</h1>
      {rank && (
        <HistoryHeader
          rank={rank}
          solo={soloRecord(lastPage)}
          stats={stats}
          onScoringHelp={openScoringHelp}
        />
      )}
      <div className="flex flex-col gap-2">
        <h2 className="text-xs font-black uppercase tracking-[0.15em] text-muted-foreground">
          {t("history.list.soloQMatches")}
        </h2>
        <div className="flex flex-col gap-2" data-slot="history-list">
          {matches.map((match, i) => (
            <HistoryRow
              key={keys[i]}
              match={match}
              version={version}
              spanish={spanish}
              onOpen={onOpen}
            />
          ))}
        </div>
        {matches.length === 0 && (
          <p
            data-slot="history-empty"
            className="border border-line bg-panel px-4 py-6 text-center text-sm text-muted-foreground"
          >
            {t("history.states.empty")}
          </p>
        )}
        {query.isFetchNextPageError && !query.isFetchingNextPage ? (
          <div
            role="alert"
            data-slot="load-more-error"
            className="mx-auto mt-2 flex items-center gap-3 text-sm text-destructive"
          >
            <span>{t("history.states.loadMoreError")}</span>
            <Button
              variant="outline"
              size="sm"
              onClick={() => void query.fetchNextPage()}
              data-slot="load-more-retry"
            >
              <RotateCw />
              {t("history.states.retry")}
            </Button>
          </div>
        ) : (
          query.hasNextPage && (
            <Button
              variant="outline"
              className="mx-auto mt-2"
              disabled={query.isFetchingNextPage}
              onClick={() => void query.fetchNextPage()}
              data-slot="load-more"
            >
              {query.isFetchingNextPage ? <Loader2 className="animate-spin" /> : <ChevronDown />}
              {t("history.loadMore")}
            </Button>
          )
        )}
      </div>
    </section>
  );
}
