import { useEffect, useState } from "react";
import { useLocation } from "react-router";
import { useInGameData } from "../../queries/useInGameData";
import type { PreGameTeams } from "../../components/ingame/rules";
import { appStore } from "../../stores/appStore";
import { openedByPhase } from "../../layout/navigation";
import { ChampSelectScreen } from "./ChampSelectScreen";
import { LiveGameScreen } from "./LiveGameScreen";
import {
  chooseScreen,
  countsAsInGame,
  previewAfterAnswer,
  showsPreviewSwitch,
  waitingForClient,
  type PreviewMode,
} from "./liveRules";
import {
  SAMPLE_CHAMP_SELECT,
  SAMPLE_GAME,
  SAMPLE_PRE_GAME_TEAMS,
  SAMPLE_RUNE_PAGES,
} from "./sampleData";
import {
  GameLoadingScreen,
  NoSummonerScreen,
  PreviewSwitch,
  SkeletonScreen,
  WaitingScreen,
} from "./screens";
import { useChampSelect } from "../../queries/useChampSelect";
import { useHeldWhileHidden } from "./useHeldWhileHidden";

export const LIVE_DATA_WAIT_MS = 180_000;

// Opened by the user the view starts on the sample champion select; opened by the program
// because a champion select or a game began, it starts on the real data.
function usePreviewMode() {
  const location = useLocation();
  const byPhase = openedByPhase(location.state);
  const [mode, setMode] = useState<PreviewMode>(byPhase ? "none" : "champ_select");
  const [chosenByHand, setChosenByHand] = useState(false);
  const [seenKey, setSeenKey] = useState(location.key);
  if (seenKey !== location.key) {
    setSeenKey(location.key);
    if (byPhase) setMode("none");
  }
  const choose = (next: PreviewMode) => {
    setChosenByHand(true);
    setMode(next);
  };
  return { mode, setMode, chosenByHand, choose };
}

export default function LiveView() {
  const region = appStore((state) => state.selectedRegion);
  const { mode: preview, setMode, chosenByHand, choose } = usePreviewMode();
  const { query: champSelect, clientGone } = useChampSelect(region);
  const inGame = useInGameData(region);
  const answer = useHeldWhileHidden(champSelect.data ?? null);
  const liveData = useHeldWhileHidden(inGame.data ?? null);

  const autoMode = previewAfterAnswer(preview, chosenByHand, {
    champSelect: answer,
    inGameData: liveData,
  });
  if (autoMode !== preview) setMode(autoMode);

  // The last champion-select teams outlive the game's answers, whose teams are empty.
  const [preGameTeams, setPreGameTeams] = useState<PreGameTeams | null>(null);
  useEffect(() => {
    if (answer && (answer.my_team.length > 0 || answer.their_team.length > 0)) {
      setPreGameTeams({ my: answer.my_team, their: answer.their_team });
    }
  }, [answer]);

  const screen = chooseScreen({
    preview,
    region,
    champSelectLoading: Boolean(region) && champSelect.isPending,
    champSelect: answer,
    // Counted from the first failure, and kept while later polls run: its retries and the last
    // answer the query keeps would hold a dead select on screen.
    champSelectFailed: champSelect.failureCount > 0 || champSelect.isError,
    inGameData: liveData,
  });

  // In game without live data: after 180 s the live interface counts as unavailable.
  const waitingForData =
    Boolean(region) && countsAsInGame({ champSelect: answer, inGameData: liveData }) && !liveData;
  const [unavailable, setUnavailable] = useState(false);
  useEffect(() => {
    setUnavailable(false);
    if (!waitingForData) return;
    const timer = window.setTimeout(() => setUnavailable(true), LIVE_DATA_WAIT_MS);
    return () => window.clearTimeout(timer);
  }, [waitingForData, liveData]);

  let body;
  switch (screen) {
    case "preview_champ_select":
      body = <ChampSelectScreen analysis={SAMPLE_CHAMP_SELECT} mockRunePage={SAMPLE_RUNE_PAGES} />;
      break;
    case "preview_in_game":
      body = <LiveGameScreen data={SAMPLE_GAME} preGameTeams={SAMPLE_PRE_GAME_TEAMS} />;
      break;
    case "no_summoner":
      body = <NoSummonerScreen />;
      break;
    case "skeleton":
      body = <SkeletonScreen />;
      break;
    case "in_game":
      body = liveData ? (
        <LiveGameScreen data={liveData} preGameTeams={preGameTeams} />
      ) : (
        <GameLoadingScreen unavailable={unavailable} />
      );
      break;
    case "waiting":
      body = (
        <WaitingScreen
          fetching={champSelect.isFetching}
          clientMissing={waitingForClient(
            champSelect.error ?? champSelect.failureReason,
            clientGone,
          )}
        />
      );
      break;
    case "champ_select":
      body = answer && <ChampSelectScreen analysis={answer} />;
      break;
  }

  return (
    <section
      data-view="live"
      data-screen-name={screen}
      className="relative flex min-h-full flex-col"
    >
      {showsPreviewSwitch(screen) && (
        <div className="flex justify-end px-6 pt-3">
          <PreviewSwitch mode={preview} onChange={choose} />
        </div>
      )}
      {body}
    </section>
  );
}
