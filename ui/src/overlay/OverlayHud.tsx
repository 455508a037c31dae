import { memo, useLayoutEffect, useMemo, useState } from "react";
import { Eye, Move, RotateCcw, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { callCommand } from "../core/bridge";
import type { InGameData, InGamePlayer } from "../core/records/live";
import { mergeClasses } from "../components/mergeClasses";
import { EventsFeed } from "../components/ingame/EventsFeed";
import { GameClock } from "../components/ingame/GameClock";
import { PlayerCard } from "../components/ingame/PlayerCard";
import {
  findLocalSide,
  playersOfTeam,
  sameCardPlayer,
  type StoredAccount,
} from "../components/ingame/rules";
import { OverlayPanel } from "./OverlayPanel";
import {
  defaultPlace,
  resetPanels,
  showAllPanels,
  TEAM_PANEL_WIDTH,
  type PanelKey,
} from "./panelStorage";

export const leaveEditMode = () =>
  callCommand("set_overlay_edit_mode", { enabled: false }).catch((error: unknown) =>
    console.error("Could not leave the overlay's edit mode:", error),
  );

const placeOf = (key: PanelKey) => () => defaultPlace(key, window.innerWidth, window.innerHeight);

function TeamPanelView({
  title,
  tone,
  players,
  myName,
  gameTime,
}: {
  title: string;
  tone: "blue" | "red";
  players: readonly InGamePlayer[];
  myName: string;
  gameTime: number;
}) {
  return (
    <div
      style={{ width: TEAM_PANEL_WIDTH }}
      className={mergeClasses(
        "flex flex-col gap-1 bg-canvas/80 p-1.5",
        tone === "red" && "items-end text-right",
      )}
    >
      <p className="flex items-center gap-1.5 text-2xs font-bold uppercase">
        <span
          className={mergeClasses("size-2 rounded-full", tone === "blue" ? "bg-info" : "bg-error")}
        />
        {title}
      </p>
      <div className="flex w-full flex-col gap-1 text-left">
        {players.map((player, index) => (
          <PlayerCard
            key={`${index}-${player.summoner_name}`}
            player={player}
            isActivePlayer={myName !== "" && player.summoner_name === myName}
            gameTime={gameTime}
            analysis={null}
            isOverlay
          />
        ))}
      </div>
    </div>
  );
}

type TeamPanelProps = Parameters<typeof TeamPanelView>[0];

// Compact cards show neither live tags nor anything that moves with the clock: a team whose
// cards would all look the same is not drawn again on a poll.
const TeamPanel = memo(
  TeamPanelView,
  (a: TeamPanelProps, b: TeamPanelProps) =>
    a.title === b.title &&
    a.tone === b.tone &&
    a.myName === b.myName &&
    a.players.length === b.players.length &&
    a.players.every((player, index) => sameCardPlayer(player, b.players[index])),
);

export function OverlayHud({
  data,
  editMode,
  account,
}: {
  data: InGameData;
  editMode: boolean;
  account: StoredAccount | null;
}) {
  const { t } = useTranslation();
  const [layoutVersion, setLayoutVersion] = useState(0);
  const side = useMemo(
    () => findLocalSide(data.players, data.active_player_name, account),
    [data.players, data.active_player_name, account],
  );

  // A layout effect: the listener goes in the same commit that leaves edit mode, so an Escape
  // pressed right after it asks nothing more of the backend.
  useLayoutEffect(() => {
    if (!editMode) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      void leaveEditMode();
    };
    window.addEventListener("keydown", onKey, { capture: true });
    return () => window.removeEventListener("keydown", onKey, { capture: true });
  }, [editMode]);

  // Translated once per language, not on every answer.
  const text = useMemo(
    () => ({
      collapse: t("liveGame.overlay.collapse"),
      expand: t("liveGame.overlay.expand"),
      clock: t("liveGame.overlay.panels.clock"),
      yourTeam: t("liveGame.teams.yourTeam"),
      enemies: t("liveGame.teams.enemies"),
      events: t("liveGame.events.title"),
    }),
    [t],
  );
  const panel = { editMode, collapseLabel: text.collapse, expandLabel: text.expand };
  return (
    <div data-testid="overlay-hud" className="pointer-events-none fixed inset-0 text-foreground">
      <OverlayPanel
        key={`clock-${layoutVersion}`}
        storageKey="clock"
        defaultPosition={placeOf("clock")}
        title={text.clock}
        {...panel}
      >
        <GameClock
          gameTime={data.game_time}
          layout="pill"
          className="rounded-full border border-line bg-canvas/85 px-3 py-1"
        />
      </OverlayPanel>
      <OverlayPanel
        key={`ally-${layoutVersion}`}
        storageKey="ally"
        defaultPosition={placeOf("ally")}
        title={text.yourTeam}
        {...panel}
      >
        <TeamPanel
          title={text.yourTeam}
          tone="blue"
          players={playersOfTeam(data.players, side.myTeam)}
          myName={side.myName}
          gameTime={data.game_time}
        />
      </OverlayPanel>
      <OverlayPanel
        key={`enemy-${layoutVersion}`}
        storageKey="enemy"
        defaultPosition={placeOf("enemy")}
        title={text.enemies}
        {...panel}
      >
        <TeamPanel
          title={text.enemies}
          tone="red"
          players={playersOfTeam(data.players, side.enemyTeam)}
          myName={side.myName}
          gameTime={data.game_time}
        />
      </OverlayPanel>
      <OverlayPanel
        key={`events-${layoutVersion}`}
        storageKey="events"
        defaultPosition={placeOf("events")}
        title={text.events}
        {...panel}
      >
        <div className="w-[300px] overflow-hidden bg-canvas/80 p-2" style={{ maxHeight: "40vh" }}>
          <EventsFeed
            events={data.events}
            gameTime={data.game_time}
            players={data.players}
            className="max-h-[calc(40vh-1rem)]"
          />
        </div>
      </OverlayPanel>
      {editMode && (
        <div
          data-testid="edit-bar"
          className="pointer-events-auto fixed bottom-3 left-1/2 flex max-w-2xl -translate-x-1/2 items-center gap-3 border border-brand-primary bg-canvas/95 p-3"
        >
          <Move className="size-5 shrink-0 text-brand-primary" aria-hidden />
          <div className="min-w-0 text-xs">
            <p className="font-bold">{t("liveGame.overlay.editMode")}</p>
            <p className="text-muted-foreground">{t("liveGame.overlay.editHint")}</p>
          </div>
          <button
            type="button"
            onClick={() => {
              showAllPanels();
              setLayoutVersion((version) => version + 1);
            }}
            className="flex shrink-0 items-center gap-1 border border-line px-2 py-1 text-xs"
          >
            <Eye className="size-3.5" aria-hidden />
            {t("liveGame.overlay.showAll")}
          </button>
          <button
            type="button"
            onClick={() => {
              resetPanels();
              setLayoutVersion((version) => version + 1);
            }}
            className="flex shrink-0 items-center gap-1 border border-line px-2 py-1 text-xs"
          >
            <RotateCcw className="size-3.5" aria-hidden />
            {t("liveGame.overlay.resetLayout")}
          </button>
          <button
            type="button"
            onClick={() => void leaveEditMode()}
            className="flex shrink-0 items-center gap-1 border border-error px-2 py-1 text-xs text-error"
          >
            <X className="size-3.5" aria-hidden />
            {t("liveGame.overlay.exitEdit")}
          </button>
        </div>
      )}
    </div>
  );
}
