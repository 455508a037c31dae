import { memo, useMemo } from "react";
import { Lightbulb, Swords } from "lucide-react";
import { useTranslation } from "react-i18next";
import type { InGameData, InGamePlayer } from "../../core/records/live";
import { mergeClasses } from "../../components/mergeClasses";
import { Pulsing } from "../../components/motion/Motion";
import { EventsFeed } from "../../components/ingame/EventsFeed";
import { GameClock } from "../../components/ingame/GameClock";
import { PlayerCard } from "../../components/ingame/PlayerCard";
import {
  findLocalSide,
  findPreGame,
  playersOfTeam,
  preGameLookup,
  type PreGameTeams,
} from "../../components/ingame/rules";
import { appStore } from "../../stores/appStore";
import { stableKeys } from "../../components/ingame/rules";
import { liveTips, modeTitle, rowsOf, type TipType } from "./liveRules";
import type { TranslationKey } from "../../i18n/keys";

const TIP_STYLES: Record<TipType, string> = {
  neutral: "border-line text-muted-foreground",
  warning: "border-warning/60 text-warning",
  danger: "border-error/60 text-error",
  positive: "border-success/60 text-success",
};

function TeamBlock({
  titleKey,
  tone,
  players,
  myName,
  gameTime,
  lookup,
}: {
  titleKey: TranslationKey;
  tone: "blue" | "red";
  players: readonly InGamePlayer[];
  myName: string;
  gameTime: number;
  lookup: ReturnType<typeof preGameLookup>;
}) {
  const { t } = useTranslation();
  return (
    <section
      data-testid={tone === "blue" ? "my-team" : "enemy-team"}
      className="flex flex-col gap-2"
    >
      <h2
        className={mergeClasses(
          "flex items-center gap-2 text-sm font-bold uppercase",
          tone === "blue" ? "text-info" : "text-error",
        )}
      >
        <span
          className={mergeClasses("size-2 rounded-full", tone === "blue" ? "bg-info" : "bg-error")}
        />
        {t(titleKey)}
      </h2>
      <div className="grid grid-cols-1 gap-2 sm:grid-cols-2 xl:grid-cols-5">
        {rowsOf(players, 5).map((player, index) =>
          player ? (
            <PlayerCard
              key={`${index}-${player.summoner_name}`}
              player={player}
              isActivePlayer={myName !== "" && player.summoner_name === myName}
              gameTime={gameTime}
              analysis={findPreGame(lookup, player.summoner_name)}
              isOverlay={false}
            />
          ) : (
            <div
              key={index}
              data-testid="player-placeholder"
              className="border border-line bg-panel/40 p-3"
            >
              <Pulsing className="flex w-full items-center gap-2">
                <span className="size-9 rounded-full bg-muted" />
                <span className="flex flex-1 flex-col gap-1.5">
                  <span className="h-2 w-2/3 bg-muted" />
                  <span className="h-2 w-1/3 bg-muted" />
                </span>
              </Pulsing>
            </div>
          ),
        )}
      </div>
    </section>
  );
}

function LiveGameScreenView({
  data,
  preGameTeams,
}: {
  data: InGameData;
  preGameTeams: PreGameTeams | null;
}) {
  const { t } = useTranslation();
  const account = appStore((state) => state.summonerData);
  const side = useMemo(
    () => findLocalSide(data.players, data.active_player_name, account),
    [data.players, data.active_player_name, account],
  );
  const lookup = useMemo(() => preGameLookup(preGameTeams), [preGameTeams]);
  const tips = useMemo(() => liveTips(data.events, data.game_time), [data.events, data.game_time]);
  const tipKeys = stableKeys(tips.map((tip) => tip.id));
  const mode = modeTitle(data.game_mode);
  return (
    <div data-screen="live-game" className="flex flex-col gap-5 p-6">
      <header className="flex items-center justify-between gap-4 border-b border-line pb-3">
        <div className="flex items-center gap-3">
          <Swords className="size-8 text-error" aria-hidden />
          <div>
            <p className="text-xs font-bold tracking-widest text-error uppercase">
              {t("liveGame.status.inGame")}
            </p>
            <h1 data-testid="game-mode" className="text-xl font-bold">
              {"key" in mode ? t(mode.key) : mode.text}
            </h1>
          </div>
        </div>
        <GameClock gameTime={data.game_time} />
      </header>
      <TeamBlock
        titleKey="liveGame.teams.yourTeam"
        tone="blue"
        players={playersOfTeam(data.players, side.myTeam)}
        myName={side.myName}
        gameTime={data.game_time}
        lookup={lookup}
      />
      <TeamBlock
        titleKey="liveGame.teams.enemies"
        tone="red"
        players={playersOfTeam(data.players, side.enemyTeam)}
        myName={side.myName}
        gameTime={data.game_time}
        lookup={lookup}
      />
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
        <EventsFeed
          events={data.events}
          gameTime={data.game_time}
          players={data.players}
          className="max-h-96"
        />
        <section data-testid="tips" className="flex flex-col gap-2">
          <h3 className="text-xs font-bold tracking-wide text-muted-foreground uppercase">
            {t("liveGame.tips.title")}
          </h3>
          {tips.map((tip, index) => (
            <p
              key={tipKeys[index]}
              data-testid="tip"
              data-tip={tip.id}
              className={mergeClasses(
                "flex items-start gap-2 border bg-panel/70 p-2 text-sm",
                TIP_STYLES[tip.type],
              )}
            >
              <Lightbulb className="mt-0.5 size-4 shrink-0" aria-hidden />
              <span>{t(tip.key, { minutes: tip.minutes })}</span>
            </p>
          ))}
        </section>
      </div>
    </div>
  );
}

export const LiveGameScreen = memo(LiveGameScreenView);
