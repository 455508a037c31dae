import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../components/mergeClasses";
import { tierEmblemGlow } from "../../components/tierStyles";
import type { RankedLeague, RankedSummary } from "../../core/records/season";
import { pageEmblem } from "../../static-data/pageEmblems";
import { soloQueueLeague } from "../../static-data/soloQueueEmblem";
import { profileIconUrl, rankCrestUrl } from "../../static-data/urls";
import type { SummonerData } from "../../stores/appStore";
import { appStore } from "../../stores/appStore";
import { regionTag } from "../../stores/regions";
import { soloQueueView } from "../../components/format";
import { finite, member, text } from "../../core/records/read";
import { Pulse } from "../../components/motion/Pulse";

export function SummonerHero({
  data,
  region,
  rankedLeagues,
  rankedSummary,
  loading,
}: {
  data: SummonerData;
  region: string;
  rankedLeagues: readonly RankedLeague[];
  rankedSummary: RankedSummary | null | undefined;
  loading: boolean;
}) {
  const { t } = useTranslation();
  const version = appStore((state) => state.dataDragonVersion);
  const soloQueue = soloQueueLeague(rankedLeagues);
  const view = soloQueueView(soloQueue, loading);
  const tier = text(soloQueue?.tier);
  const emblem = pageEmblem(tier);
  const games = finite(member(rankedSummary, "total_ranked_games"));

  return (
    <section
      data-testid="summoner-hero"
      className="grid gap-px border border-line bg-line lg:grid-cols-2"
    >
      <div className="flex items-center gap-5 bg-card p-6">
        {loading ? (
          <Pulse className="size-20" />
        ) : (
          <img
            src={profileIconUrl(finite(data.profile_icon_id), version)}
            alt={t("summoner.infoCard.iconAlt")}
            className="size-20 border border-line object-cover"
          />
        )}
        <div className="min-w-0 space-y-1">
          <span className="text-3xs uppercase tracking-[0.3em] text-muted-foreground">
            {t("commandCenter.hero.summoner")}
          </span>
          <div className="flex flex-wrap items-center gap-2">
            {/* A long name gives way before the tag does; the whole Riot ID stays in the title. */}
            <h2
              data-testid="summoner-name"
              title={`${text(data.game_name)}#${text(data.tag_line)}`}
              className="flex min-w-0 font-display text-2xl font-bold"
            >
              <span className="truncate">{text(data.game_name)}</span>
              <span className="shrink-0 text-muted-foreground">#{text(data.tag_line)}</span>
            </h2>
            <span className="border border-primary/40 bg-primary/10 px-1.5 py-0.5 text-xs text-primary">
              {regionTag(region)}
            </span>
          </div>
          <div className="flex flex-wrap items-center gap-4 text-sm text-muted-foreground">
            {loading ? (
              <Pulse className="h-4 w-32" />
            ) : (
              <span>
                <span data-testid="ranked-games" className="font-mono text-foreground">
                  {games}
                </span>{" "}
                {t("commandCenter.hero.rankedGames", { count: games })}
              </span>
            )}
            <span>
              {t("commandCenter.hero.level")}{" "}
              <span className="font-mono text-foreground">{finite(data.summoner_level)}</span>
            </span>
          </div>
        </div>
      </div>

      <div className="flex items-center gap-5 bg-card p-6">
        <div className="flex size-24 shrink-0 items-center justify-center">
          {emblem ? (
            <img
              src={emblem}
              alt={tier}
              className={mergeClasses("size-24 object-contain", tierEmblemGlow(tier))}
            />
          ) : loading ? (
            <Pulse className="size-20" />
          ) : !soloQueue ? (
            <img
              src={rankCrestUrl("unranked")}
              alt=""
              className="size-16 object-contain opacity-60"
            />
          ) : null}
        </div>
        <div className="min-w-0 space-y-1">
          <span className="text-3xs uppercase tracking-[0.3em] text-muted-foreground">
            {t("commandCenter.hero.soloQueue")}
          </span>
          {view.kind === "entry" ? (
            <>
              <div data-testid="solo-rank" className="font-display text-3xl font-black uppercase">
                {view.unranked ? t("commandCenter.hero.unranked") : view.tier}{" "}
                <span className="text-primary">{view.rank}</span>
              </div>
              <div className="flex flex-wrap gap-4 font-mono text-sm">
                <span>{view.lp} LP</span>
                <span>{view.winRate}% WR</span>
                <span>
                  <span className="text-success">{view.wins}W</span> /{" "}
                  <span className="text-destructive">{view.losses}L</span>
                </span>
              </div>
            </>
          ) : view.kind === "loading" ? (
            <div role="status" aria-label={t("commandCenter.loadingRanked")} className="space-y-2">
              <Pulse className="h-8 w-48" />
              <Pulse className="h-4 w-64" />
            </div>
          ) : (
            <>
              <div data-testid="solo-rank" className="font-display text-3xl font-black uppercase">
                {t("commandCenter.hero.unranked")}
              </div>
              <p className="text-xs text-muted-foreground">
                {t("commandCenter.hero.noRankedThisSeason")}
              </p>
              <div className="flex flex-wrap gap-4 font-mono text-sm text-muted-foreground">
                <span>0 LP</span>
                <span>0.0% WR</span>
                <span>0W / 0L</span>
              </div>
            </>
          )}
        </div>
      </div>
    </section>
  );
}
