import { memo, useEffect, useMemo, useState } from "react";
import { Swords, Users } from "lucide-react";
import { useTranslation } from "react-i18next";
import type { ChampSelectState, ChampMatchupEntry, PlayerAnalysis } from "../../core/records/live";
import { mergeClasses } from "../../components/mergeClasses";
import { Pulsing } from "../../components/motion/Motion";
import { championIconUrl, roleIconUrl } from "../../static-data/urls";
import { displayRole } from "../../static-data/roles";
import { FallbackImage } from "../../static-data/FallbackImage";
import { finite } from "../../core/records/read";
import { BanSuggestions } from "./BanSuggestions";
import { useChampionLookup, type ChampionLookup } from "./championIndex";
import {
  banSlots,
  championsTaken,
  countdownClass,
  countdownSeconds,
  experienceBadge,
  historyCell,
  historyRecord,
  kdaText,
  localPlayerOf,
  oneDecimal,
  phaseTitle,
  rowsOf,
  TONE_BAR,
  TONE_TEXT,
  winRateCell,
} from "./liveRules";
import type { RunePageRecord } from "../../core/records/runes";
import { RuneRecommendation } from "./RuneRecommendation";
import type { TranslationKey } from "../../i18n/keys";

// The only part of the screen that redraws every second.
export function Countdown({ timeLeft: answer }: { timeLeft: number }) {
  // NaN never equals itself: compared raw it would reset the state on every render.
  const timeLeft = finite(answer);
  const [state, setState] = useState({ timeLeft, seconds: countdownSeconds(timeLeft) });
  if (state.timeLeft !== timeLeft) setState({ timeLeft, seconds: countdownSeconds(timeLeft) });
  const seconds = state.timeLeft === timeLeft ? state.seconds : countdownSeconds(timeLeft);
  const running = seconds > 0;
  useEffect(() => {
    if (!running) return;
    const timer = window.setInterval(
      () => setState((current) => ({ ...current, seconds: Math.max(0, current.seconds - 1) })),
      1000,
    );
    return () => window.clearInterval(timer);
  }, [running, timeLeft]);
  if (seconds <= 0) return null;
  return (
    <span
      data-testid="countdown"
      className={mergeClasses("font-mono text-3xl font-bold tabular-nums", countdownClass(seconds))}
    >
      {seconds}s
    </span>
  );
}

function PhaseHeader({ phase, timeLeft }: { phase: string; timeLeft: number }) {
  const { t } = useTranslation();
  const title = phaseTitle(phase);
  return (
    <header className="flex items-end justify-between gap-4 border-b border-line pb-3">
      <div>
        <p className="text-xs font-bold tracking-widest text-error uppercase">
          {t("liveGame.selection.liveGame")}
        </p>
        <h1 data-testid="phase-title" className="text-2xl font-bold uppercase">
          {"key" in title ? t(title.key) : title.text}
        </h1>
      </div>
      <Countdown timeLeft={timeLeft} />
    </header>
  );
}

function BanBox({
  titleKey,
  bans,
  tone,
  champions,
}: {
  titleKey: TranslationKey;
  bans: readonly number[];
  tone: "own" | "enemy";
  champions: ChampionLookup;
}) {
  const { t } = useTranslation();
  return (
    <div
      data-testid={tone === "own" ? "own-bans" : "enemy-bans"}
      className="flex-1 border border-line bg-panel/70 p-2"
    >
      <p className="mb-1.5 text-xs font-bold text-muted-foreground uppercase">{t(titleKey)}</p>
      <div className="flex gap-1.5">
        {banSlots(bans).map((id, index) => {
          const champion = champions.byId(id);
          return (
            <span
              // Ban ids may repeat.
              key={index}
              data-testid="ban-slot"
              data-id={id}
              className={mergeClasses(
                "flex size-10 items-center justify-center border text-xs text-muted-foreground",
                tone === "own"
                  ? "border-brand-primary/50 bg-brand-primary/10"
                  : "border-error/50 bg-error/10",
              )}
            >
              {id <= 0 ? (
                "—"
              ) : champion ? (
                <FallbackImage
                  src={championIconUrl(champion.id, champions.version)}
                  alt={champion.name}
                  className="size-full opacity-70 grayscale"
                />
              ) : (
                String(id)
              )}
            </span>
          );
        })}
      </div>
    </div>
  );
}

function StatBox({
  label,
  value,
  className,
}: {
  label: string;
  value: string | number;
  className?: string;
}) {
  return (
    <div className="flex flex-col items-center border border-line bg-canvas/40 px-2 py-1">
      <span className="text-3xs text-muted-foreground uppercase">{label}</span>
      <span data-testid={`stat-${label}`} className={mergeClasses("text-lg font-bold", className)}>
        {value}
      </span>
    </div>
  );
}

function LocalPlayerCard({
  player,
  champions,
  mockRunePage,
}: {
  player: PlayerAnalysis | null;
  champions: ChampionLookup;
  mockRunePage?: readonly RunePageRecord[];
}) {
  const { t } = useTranslation();
  if (!player) {
    return (
      <div
        data-testid="local-card"
        className="flex flex-col items-center justify-center gap-3 border border-line bg-panel/70 p-6 text-muted-foreground"
      >
        <Swords className="size-10" aria-hidden />
        <p>{t("liveGame.selection.waitingPick")}</p>
      </div>
    );
  }
  const champion = champions.byId(player.champion_id);
  const stats = player.current_champ_stats;
  const position = player.assigned_position;
  const badge = stats ? experienceBadge(stats) : null;
  const winRate = stats ? winRateCell(stats) : null;
  return (
    <div
      data-testid="local-card"
      data-champion-id={player.champion_id}
      className="flex min-w-0 flex-col gap-3 border border-brand-primary/50 bg-panel/80 p-4"
    >
      <p className="text-xs font-bold tracking-wide text-brand-primary uppercase">
        {t("liveGame.player.myChampion")}
      </p>
      <div className="flex items-center gap-3">
        <div className="relative shrink-0">
          {champion ? (
            <FallbackImage
              src={championIconUrl(champion.id, champions.version)}
              alt=""
              className="size-16"
            />
          ) : (
            <span className="flex size-16 items-center justify-center bg-muted">
              <Swords className="size-7 text-muted-foreground" aria-hidden />
            </span>
          )}
          {position !== "" && (
            <img
              src={roleIconUrl(position)}
              alt={displayRole(position.toUpperCase())}
              title={displayRole(position.toUpperCase())}
              className="absolute -right-1.5 -bottom-1.5 size-6 bg-canvas p-0.5"
            />
          )}
        </div>
        <div className="min-w-0">
          <p data-testid="local-champion" className="truncate text-lg font-bold">
            {champion ? champion.name : t("liveGame.selection.selecting")}
          </p>
          {badge && (
            <span
              data-testid="experience-badge"
              className="border border-brand-accent/50 px-1.5 py-0.5 text-2xs text-brand-accent"
            >
              {t(badge.key, { count: badge.count })}
            </span>
          )}
        </div>
      </div>
      {stats && winRate ? (
        <>
          <div className="grid grid-cols-3 gap-2">
            <StatBox label="WR" value={winRate.text} className={TONE_TEXT[winRate.tone]} />
            <StatBox label="KDA" value={kdaText(stats)} />
            <StatBox label={t("liveGame.selection.games")} value={stats.games} />
          </div>
          <p data-testid="averages" className="text-center text-xs">
            <span className="text-success">{oneDecimal(stats.avg_kills)}</span>
            {" / "}
            <span className="text-error">{oneDecimal(stats.avg_deaths)}</span>
            {" / "}
            <span className="text-info">{oneDecimal(stats.avg_assists)}</span>{" "}
            <span className="text-muted-foreground">{t("liveGame.selection.average")}</span>
          </p>
        </>
      ) : player.failed ? (
        <p data-testid="analysis-unavailable" className="text-sm text-warning">
          {t("liveGame.selection.analysisUnavailable")}
        </p>
      ) : (
        <p className="text-sm text-muted-foreground">
          {player.champion_id > 0
            ? t("liveGame.selection.noHistory")
            : t("liveGame.selection.waitingPick")}
        </p>
      )}
      {player.champion_id > 0 && (
        <RuneRecommendation
          championId={player.champion_id}
          champName={champion?.name ?? ""}
          position={position}
          staticPages={mockRunePage}
        />
      )}
      <p data-testid="local-riot-id" className="mt-auto truncate text-sm">
        {player.game_name}
        <span className="text-muted-foreground">#{player.tag_line}</span>
      </p>
    </div>
  );
}

function ChampionRow({
  player,
  side,
  history,
  historyKnown,
  champions,
}: {
  player: PlayerAnalysis | null;
  side: "enemy" | "ally";
  history: readonly ChampMatchupEntry[];
  historyKnown: boolean;
  champions: ChampionLookup;
}) {
  const { t } = useTranslation();
  if (!player) {
    return (
      <li
        data-testid="champion-row"
        data-empty=""
        className="flex items-center gap-2 border border-line bg-panel/40 p-2"
      >
        <Pulsing className="size-9 bg-muted" />
        <span className="text-xs text-muted-foreground">{t("liveGame.selection.waitingPick")}</span>
      </li>
    );
  }
  const champion = champions.byId(player.champion_id);
  const name = champion ? champion.name : player.champion_id > 0 ? `#${player.champion_id}` : "???";
  const cell = historyCell(
    champion ? historyRecord(history, champion.name) : undefined,
    side,
    historyKnown,
  );
  return (
    <li
      data-testid="champion-row"
      data-champion-id={player.champion_id}
      data-tint={cell.kind === "rate" ? (cell.rowTint ?? "none") : "none"}
      data-failed={player.failed ? "" : undefined}
      className={mergeClasses(
        "flex items-center gap-2 border border-line bg-panel/60 p-2",
        cell.kind === "rate" && cell.rowTint === "green" && "border-success/40 bg-success/10",
        cell.kind === "rate" && cell.rowTint === "red" && "border-error/40 bg-error/10",
      )}
    >
      {champion ? (
        <FallbackImage
          src={championIconUrl(champion.id, champions.version)}
          alt=""
          className="size-9 shrink-0"
        />
      ) : (
        <span className="size-9 shrink-0 bg-muted" />
      )}
      <span className="flex min-w-0 flex-1 flex-col">
        <span data-testid="row-champion" className="truncate text-sm font-bold">
          {name}
        </span>
        {/* Where the record says it already, once is enough. */}
        {player.failed && cell.kind !== "unavailable" && (
          <span data-testid="row-analysis-unavailable" className="truncate text-3xs text-warning">
            {t("liveGame.selection.analysisUnavailable")}
          </span>
        )}
      </span>
      {cell.kind === "none" ? (
        <span className="text-xs text-muted-foreground">{t("liveGame.selection.noData")}</span>
      ) : cell.kind === "unavailable" ? (
        <span data-testid="row-history-unavailable" className="text-xs text-warning">
          {t("liveGame.selection.analysisUnavailable")}
        </span>
      ) : (
        <span className="flex w-28 shrink-0 items-center gap-2">
          <span className="h-1.5 flex-1 bg-muted">
            <span
              className={mergeClasses("block h-full", TONE_BAR[cell.tone])}
              style={{ width: `${cell.width}%` }}
            />
          </span>
          <span
            data-testid="row-rate"
            data-tone={cell.tone}
            className={mergeClasses("text-xs font-bold", TONE_TEXT[cell.tone])}
          >
            {cell.label}
          </span>
          <span className="text-3xs text-muted-foreground">
            {t("liveGame.selection.gamesShort", { count: cell.games })}
          </span>
        </span>
      )}
    </li>
  );
}

function TeamList({
  side,
  players,
  count,
  history,
  historyKnown,
  champions,
}: {
  side: "enemy" | "ally";
  players: readonly PlayerAnalysis[];
  count: number;
  history: readonly ChampMatchupEntry[];
  historyKnown: boolean;
  champions: ChampionLookup;
}) {
  const { t } = useTranslation();
  const Icon = side === "enemy" ? Swords : Users;
  return (
    <section
      data-testid={side === "enemy" ? "enemy-list" : "ally-list"}
      className="flex min-w-0 flex-col gap-2"
    >
      <h3
        className={mergeClasses(
          "flex items-center gap-2 text-sm font-bold",
          side === "enemy" ? "text-error" : "text-brand-primary",
        )}
      >
        <Icon className="size-4" aria-hidden />
        {t(
          side === "enemy"
            ? "liveGame.selection.enemyChampions"
            : "liveGame.selection.allyChampions",
        )}
      </h3>
      <ol className="flex flex-col gap-1.5">
        {rowsOf(players, count).map((player, index) => (
          // Rows are keyed by slot: hidden players all carry empty ids.
          <ChampionRow
            key={index}
            player={player}
            side={side}
            history={history}
            historyKnown={historyKnown}
            champions={champions}
          />
        ))}
      </ol>
      <p className="text-2xs text-muted-foreground">
        {t(side === "enemy" ? "liveGame.selection.basedOnRanked" : "liveGame.selection.wrWithAlly")}
      </p>
    </section>
  );
}

const NO_HISTORY: readonly ChampMatchupEntry[] = Object.freeze([]);

function ChampSelectScreenView({
  analysis,
  mockRunePage,
}: {
  analysis: ChampSelectState;
  mockRunePage?: readonly RunePageRecord[];
}) {
  const champions = useChampionLookup();
  const { local, allies } = localPlayerOf(analysis.my_team);
  const matchups = local?.matchup_history ?? NO_HISTORY;
  const synergies = local?.synergy_history ?? NO_HISTORY;
  // The local player's failed analysis leaves every record unknown, not empty.
  const historyKnown = !local?.failed;
  const taken = useMemo(() => championsTaken(analysis), [analysis]);
  return (
    <div data-screen="champ-select" className="flex flex-col gap-4 p-6">
      <PhaseHeader phase={analysis.phase} timeLeft={analysis.time_left} />
      {(analysis.my_bans.length > 0 || analysis.their_bans.length > 0) && (
        <div data-testid="bans-row" className="flex gap-3">
          <BanBox
            titleKey="liveGame.selection.yourBans"
            bans={analysis.my_bans}
            tone="own"
            champions={champions}
          />
          <BanBox
            titleKey="liveGame.selection.enemyBans"
            bans={analysis.their_bans}
            tone="enemy"
            champions={champions}
          />
        </div>
      )}
      <div className="grid grid-cols-3 gap-4">
        <LocalPlayerCard player={local} champions={champions} mockRunePage={mockRunePage} />
        <TeamList
          side="enemy"
          players={analysis.their_team}
          count={5}
          history={matchups}
          historyKnown={historyKnown}
          champions={champions}
        />
        <TeamList
          side="ally"
          players={allies}
          count={4}
          history={synergies}
          historyKnown={historyKnown}
          champions={champions}
        />
      </div>
      {analysis.their_team.length > 0 && (
        <BanSuggestions
          enemies={analysis.their_team}
          matchupHistory={matchups}
          taken={taken}
          champions={champions}
        />
      )}
    </div>
  );
}

export const ChampSelectScreen = memo(ChampSelectScreenView);
