// Rules of the live view: which screen shows, the champion-select cells, ban suggestions, the
// client's rune pages and the in-game tips. Plain functions, no React.
import type {
  ChampMatchupEntry,
  ChampSelectState,
  InGameData,
  InGameEvent,
  LocalChampionStats,
  PlayerAnalysis,
} from "../../core/records/live";
import { finite } from "../../core/records/read";
import type { RunePageRecord } from "../../core/records/runes";
import { fixedOrDash, roundedOrDash } from "../../components/figures";
import type { TranslationKey } from "../../i18n/keys";
import type { es } from "../../i18n/es";

const lower = (value: string) => value.toLowerCase();

// --- Screen choice.

export type PreviewMode = "none" | "champ_select" | "in_game";

export type LiveScreen =
  | "preview_champ_select"
  | "preview_in_game"
  | "no_summoner"
  | "skeleton"
  | "in_game"
  | "waiting"
  | "champ_select";

export interface ScreenInputs {
  preview: PreviewMode;
  region: string | null | undefined;
  champSelectLoading: boolean;
  champSelect: ChampSelectState | null | undefined;
  /** The latest champion-select fetch failed (also while it is being retried). */
  champSelectFailed?: boolean;
  inGameData: InGameData | null | undefined;
}

/** In game: live data is held, or else the champion-select answer says so. */
export const countsAsInGame = (inputs: Pick<ScreenInputs, "champSelect" | "inGameData">) =>
  Boolean(inputs.inGameData) || inputs.champSelect?.is_in_game === true;

export function chooseScreen(inputs: ScreenInputs): LiveScreen {
  if (inputs.preview === "champ_select") return "preview_champ_select";
  if (inputs.preview === "in_game") return "preview_in_game";
  if (!inputs.region) return "no_summoner";
  if (inputs.champSelectLoading) return "skeleton";
  if (countsAsInGame(inputs)) return "in_game";
  // A select the client no longer answers for is over as far as anyone can tell: its last answer
  // would go on counting down.
  if (inputs.champSelectFailed || !inputs.champSelect?.is_active) return "waiting";
  return "champ_select";
}

/** Whether an answer shows a match the player is in right now. */
const showsLiveMatch = (inputs: Pick<ScreenInputs, "champSelect" | "inGameData">) =>
  countsAsInGame(inputs) || inputs.champSelect?.is_active === true;

// Opened by hand the view starts on the sample; a match going on takes it to the real data,
// unless the player has picked a mode on the switch since the view opened.
export function previewAfterAnswer(
  mode: PreviewMode,
  chosenByHand: boolean,
  inputs: Pick<ScreenInputs, "champSelect" | "inGameData">,
): PreviewMode {
  if (chosenByHand || mode === "none") return mode;
  return showsLiveMatch(inputs) ? "none" : mode;
}

/** The preview switch stands only on the screens that are no live data. */
export const showsPreviewSwitch = (screen: LiveScreen) =>
  screen === "preview_champ_select" ||
  screen === "preview_in_game" ||
  screen === "no_summoner" ||
  screen === "waiting";

const CLIENT_NOT_DETECTED_MARK = "Cliente de League";

export const clientNotDetected = (error: unknown) =>
  typeof error === "string"
    ? error.includes(CLIENT_NOT_DETECTED_MARK)
    : error instanceof Error && error.message.includes(CLIENT_NOT_DETECTED_MARK);

/** The waiting screen names the missing client when the client's link says it went away too. */
export const waitingForClient = (error: unknown, clientGone: boolean) =>
  clientGone || clientNotDetected(error);

// --- Texts from outside that name a translation: looked up in fixed tables, else shown as sent.

export type Label = { key: TranslationKey } | { text: string };

const PHASE_KEYS = new Map<string, TranslationKey>([
  ["PLANNING", "liveGame.selection.phases.PLANNING"],
  ["BAN_PICK", "liveGame.selection.phases.BAN_PICK"],
  ["FINALIZATION", "liveGame.selection.phases.FINALIZATION"],
  ["GAME_STARTING", "liveGame.selection.phases.GAME_STARTING"],
]);

export function phaseTitle(phase: string): Label {
  if (phase === "") return { key: "liveGame.selection.phases.DEFAULT" };
  const key = PHASE_KEYS.get(phase);
  return key ? { key } : { text: phase };
}

const MODE_KEYS = new Map<string, TranslationKey>([
  ["CLASSIC", "liveGame.modes.CLASSIC"],
  ["ARAM", "liveGame.modes.ARAM"],
  ["URF", "liveGame.modes.URF"],
  ["ONEFORALL", "liveGame.modes.ONEFORALL"],
]);

export function modeTitle(mode: string): Label {
  const key = MODE_KEYS.get(mode);
  return key ? { key } : { text: mode };
}

// --- Champion-select header.

export const countdownSeconds = (timeLeftMs: number) =>
  Math.max(0, Math.ceil(finite(timeLeftMs) / 1000));

export function countdownClass(seconds: number): string {
  if (seconds <= 10) return "text-error";
  if (seconds <= 30) return "text-warning";
  return "text-brand-primary";
}

/** Exactly five ban slots; 0 where the list is shorter. */
export const banSlots = (bans: readonly number[]) =>
  [0, 1, 2, 3, 4].map((index) => finite(bans[index]));

// --- Local player card.

export function experienceBadge(stats: LocalChampionStats): {
  key: TranslationKey;
  count?: number;
} {
  const games = stats.games;
  if (games >= 20) return { key: "liveGame.selection.mainChampion" };
  if (games >= 10) return { key: "liveGame.selection.avgExperience" };
  if (games >= 1) return { key: "liveGame.selection.fewGames", count: games };
  return { key: "liveGame.selection.noHistory" };
}

// The ally list's middle band is blue: the theme's primary colour is an amber too close to the
// enemy list's yellow to tell the two apart.
export type Tone = "green" | "yellow" | "red" | "grey" | "blue";

export const TONE_TEXT: Record<Tone, string> = {
  green: "text-success",
  yellow: "text-warning",
  red: "text-error",
  grey: "text-muted-foreground",
  blue: "text-info",
};
export const TONE_BAR: Record<Tone, string> = {
  green: "bg-success",
  yellow: "bg-warning",
  red: "bg-error",
  grey: "bg-muted",
  blue: "bg-info",
};

/** The colour follows the unrounded rate; only the label is rounded. */
export function winRateCell(stats: Pick<LocalChampionStats, "wins" | "games">): {
  text: string;
  tone: Tone;
} {
  if (!(stats.games > 0)) return { text: "—", tone: "grey" };
  const rate = (stats.wins / stats.games) * 100;
  return {
    text: roundedOrDash(rate, "%"),
    tone: rate >= 55 ? "green" : rate >= 45 ? "yellow" : "red",
  };
}

export function kdaText(stats: LocalChampionStats): string {
  const sum = stats.avg_kills + stats.avg_assists;
  return stats.avg_deaths === 0 ? fixedOrDash(sum, 1) : fixedOrDash(sum / stats.avg_deaths, 2);
}

export const oneDecimal = (value: number) => finite(value).toFixed(1);

export function localPlayerOf(team: readonly PlayerAnalysis[]) {
  const index = team.findIndex((player) => player.is_local_player);
  return {
    local: index >= 0 ? team[index] : null,
    allies: index >= 0 ? team.filter((_, i) => i !== index) : [...team],
  };
}

/** Exactly `count` rows: the entries in order, null where one is missing. */
export const rowsOf = <T>(entries: readonly T[], count: number): (T | null)[] =>
  Array.from({ length: count }, (_, index) => entries[index] ?? null);

/** The local player's record against (or with) a champion, found by display name. */
export function historyRecord(
  history: readonly ChampMatchupEntry[],
  displayName: string | undefined,
): ChampMatchupEntry | undefined {
  if (!displayName) return undefined;
  const wanted = lower(displayName);
  return history.find((entry) => lower(entry.champion_name) === wanted);
}

export type HistoryCell =
  | { kind: "none" }
  | { kind: "unavailable" }
  | {
      kind: "rate";
      label: string;
      games: number;
      width: number;
      tone: Tone;
      rowTint: "green" | "red" | null;
    };

/** `historyKnown` false: the local player's analysis failed, so no record is no fact either. */
export function historyCell(
  record: ChampMatchupEntry | undefined,
  side: "enemy" | "ally",
  historyKnown = true,
): HistoryCell {
  if (!historyKnown) return { kind: "unavailable" };
  if (!record || !(record.games > 0)) return { kind: "none" };
  const rate = (record.wins / record.games) * 100;
  const high = rate >= 55;
  const low = rate < 45;
  return {
    kind: "rate",
    label: roundedOrDash(rate, "%"),
    games: record.games,
    width: Math.min(100, Math.max(0, rate)),
    tone: high ? "green" : low ? "red" : side === "enemy" ? "yellow" : "blue",
    rowTint: high ? "green" : low ? "red" : null,
  };
}

// --- Ban suggestions.

export interface BanSuggestion {
  champion_id: number;
  champion_name: string;
  games_played: number;
  wr_vs: number | null;
  score: number;
}

/** Champions this select has already banned or picked (hovers included): no ban can take them. */
export function championsTaken(state: ChampSelectState): Set<number> {
  const taken = new Set<number>();
  for (const id of [...state.my_bans, ...state.their_bans]) if (id > 0) taken.add(id);
  for (const player of [...state.my_team, ...state.their_team]) {
    if (player.champion_id > 0) taken.add(player.champion_id);
  }
  return taken;
}

export function banSuggestions(
  enemies: readonly PlayerAnalysis[],
  matchupHistory: readonly ChampMatchupEntry[],
  unavailable: ReadonlySet<number> = new Set(),
): BanSuggestion[] {
  const history = new Map<string, ChampMatchupEntry>();
  for (const entry of matchupHistory) history.set(lower(entry.champion_name), entry);
  const taken = new Set<number>(unavailable);
  const suggestions: BanSuggestion[] = [];
  for (const enemy of enemies) {
    for (const top of enemy.top_champions.slice(0, 2)) {
      if (top.champion_id === 0 || taken.has(top.champion_id)) continue;
      taken.add(top.champion_id);
      const record = history.get(lower(top.champion_name));
      const wrVs = record && record.games >= 2 ? (record.wins / record.games) * 100 : null;
      suggestions.push({
        champion_id: top.champion_id,
        champion_name: top.champion_name,
        games_played: top.games_played,
        wr_vs: wrVs,
        score: top.games_played * 2 + (wrVs === null ? 0 : Math.max(0, 50 - wrVs)),
      });
    }
  }
  // Array.prototype.sort is stable: equal scores keep the walking order.
  return suggestions.sort((a, b) => b.score - a.score).slice(0, 5);
}

export function wrVsTone(wrVs: number): Tone {
  if (wrVs < 45) return "red";
  if (wrVs >= 55) return "green";
  return "yellow";
}

/** The first two letters, by code point, for a champion without an image. */
export const initials = (name: string) => Array.from(name).slice(0, 2).join("");

// --- Rune pages of the game client.

/** A tab's figures: "52%" and "42.3K", only for pages that carry them. */
export function tabStats(page: RunePageRecord): { rate: string; games: string } | null {
  if (!(page.winRate > 0) && !(page.games > 0)) return null;
  return { rate: roundedOrDash(page.winRate, "%"), games: fixedOrDash(page.games / 1000, 1, "K") };
}

// --- In-game tips.

export type TipType = "neutral" | "warning" | "danger" | "positive";

export interface Tip {
  id: string;
  key: TranslationKey;
  type: TipType;
  minutes?: number;
}

const RECENT_OBJECTIVES: ReadonlySet<string> = new Set([
  "DragonKill",
  "BaronKill",
  "HeraldKill",
  "TurretKilled",
  "InhibKilled",
  "ChampionKill",
]);

const tipKey = (name: keyof (typeof es)["liveGame"]["tips"]["items"]): TranslationKey =>
  `liveGame.tips.items.${name}`;

export function liveTips(events: readonly InGameEvent[], gameTime: number): Tip[] {
  const now = finite(gameTime);
  const minutes = now / 60;
  const tips: Tip[] = [];
  if (minutes < 5)
    tips.push({ id: "phase_early_start", key: tipKey("phase_early_start"), type: "neutral" });
  else if (minutes < 15)
    tips.push({ id: "phase_early", key: tipKey("phase_early"), type: "neutral" });
  else if (minutes < 25) tips.push({ id: "phase_mid", key: tipKey("phase_mid"), type: "neutral" });
  else tips.push({ id: "phase_late", key: tipKey("phase_late"), type: "warning" });

  if (events.filter((event) => event.event_name === "DragonKill").length >= 3) {
    tips.push({
      id: "dragon_soul",
      key: tipKey("dragon_soul"),
      type: "warning",
      minutes: Math.ceil(minutes / 5) * 5,
    });
  }

  const recent: InGameEvent[] = [];
  for (let index = events.length - 1; index >= 0 && recent.length < 3; index--) {
    const event = events[index];
    if (RECENT_OBJECTIVES.has(event.event_name) && event.event_time >= now - 90) recent.push(event);
  }
  walk: for (const event of recent) {
    if (tips.length >= 3) break;
    switch (event.event_name) {
      case "BaronKill":
        tips.push(
          event.stolen
            ? { id: `baron_stolen_${event.event_id}`, key: tipKey("baron_stolen"), type: "danger" }
            : { id: `baron_${event.event_id}`, key: tipKey("baron_active"), type: "danger" },
        );
        break walk;
      case "HeraldKill":
        tips.push({
          id: `herald_${event.event_id}`,
          key: tipKey("herald_active"),
          type: "positive",
        });
        break;
      case "InhibKilled":
        tips.push({
          id: `inhib_${event.event_id}`,
          key: tipKey("inhib_destroyed"),
          type: "positive",
        });
        break;
      case "TurretKilled":
        tips.push({
          id: `turret_${event.event_id}`,
          key: tipKey("turret_destroyed"),
          type: "neutral",
        });
        break;
      default:
        break;
    }
  }

  if (minutes > 20 && tips.length < 3)
    tips.push({ id: "vision_late", key: tipKey("vision_late"), type: "neutral" });
  return tips.slice(0, 3);
}
