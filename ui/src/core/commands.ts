// The program's commands as the pages call them: name → named arguments and answer. A command
// name or argument that is not here fails the type check. `callCommand` resolves with the answer
// as it came (outside data); the answer named here is the record its query module's reader makes
// of it.
import type { ClientRunePage, ChampSelectState, InGameData } from "./records/live";
import type { HistoryPage, MatchTimeline, TimelineAnimation } from "./records/matches";
import type { AnalyticsData, DashboardData } from "./records/season";
import type { ChampionMasteryEntry, ItemSet, SummonerRecord } from "./records/summoner";

interface SeasonArgs {
  region: string;
  puuid: string;
  matchCount: number;
  year: number | null;
  split: number | null;
}

interface TimelineArgs {
  region: string;
  matchId: string;
}

interface ShortcutArgs {
  shortcutStr: string;
}

export interface CommandMap {
  get_summoner: {
    args: { region: string; gameName: string; tagLine: string };
    answer: SummonerRecord | null;
  };
  get_dashboard: { args: SeasonArgs; answer: DashboardData };
  get_analytics: { args: SeasonArgs; answer: AnalyticsData };
  get_history: {
    args: {
      region: string;
      puuid: string;
      start: number;
      count: number;
      year: number | null;
      split: number | null;
    };
    answer: HistoryPage;
  };
  get_champion_mastery: { args: { region: string; puuid: string }; answer: ChampionMasteryEntry[] };
  get_champion_builds: {
    args: { championId: string; version: string; locale?: string | null };
    answer: ItemSet[];
  };
  get_match_timeline: { args: TimelineArgs; answer: MatchTimeline };
  get_timeline_animation: { args: TimelineArgs; answer: TimelineAnimation };
  get_champ_select: { args: { region: string }; answer: ChampSelectState | null };
  get_in_game_data: { args: { region: string }; answer: InGameData };
  get_emblem_path: { args: { tier: string }; answer: string };
  get_champion_runes: { args: { championId: number; position: string }; answer: ClientRunePage[] };
  import_rune_page: {
    // `pageId`: the client's page to overwrite; without it the backend picks one.
    args: {
      primaryStyleId: number;
      subStyleId: number;
      selectedPerkIds: number[];
      name: string;
      pageId?: number | null;
    };
    answer: null;
  };
  register_overlay_shortcut: { args: ShortcutArgs; answer: null };
  register_overlay_edit_shortcut: { args: ShortcutArgs; answer: null };
  set_overlay_edit_mode: { args: { enabled: boolean }; answer: null };
  toggle_overlay: { args: Record<string, never>; answer: null };
}

export type CommandName = keyof CommandMap;
export type CommandArgs<K extends CommandName> = CommandMap[K]["args"];
export type CommandAnswer<K extends CommandName> = CommandMap[K]["answer"];

// The argument keys of every command, as a value: the program's own command table is held against
// it (core/commands.test.ts), so a key renamed on one side fails a test instead of a call.
export const COMMAND_ARG_KEYS = {
  get_summoner: ["region", "gameName", "tagLine"],
  get_dashboard: ["region", "puuid", "matchCount", "year", "split"],
  get_analytics: ["region", "puuid", "matchCount", "year", "split"],
  get_history: ["region", "puuid", "start", "count", "year", "split"],
  get_champion_mastery: ["region", "puuid"],
  get_champion_builds: ["championId", "version", "locale"],
  get_match_timeline: ["region", "matchId"],
  get_timeline_animation: ["region", "matchId"],
  get_champ_select: ["region"],
  get_in_game_data: ["region"],
  get_emblem_path: ["tier"],
  get_champion_runes: ["championId", "position"],
  import_rune_page: ["primaryStyleId", "subStyleId", "selectedPerkIds", "name", "pageId"],
  register_overlay_shortcut: ["shortcutStr"],
  register_overlay_edit_shortcut: ["shortcutStr"],
  set_overlay_edit_mode: ["enabled"],
  toggle_overlay: [],
} as const satisfies { [K in CommandName]: readonly (keyof CommandArgs<K> & string)[] };

// Every key of every command's arguments is listed above (a command without arguments has none).
type UnlistedKey = {
  [K in CommandName]: string extends keyof CommandArgs<K>
    ? never
    : Exclude<keyof CommandArgs<K>, (typeof COMMAND_ARG_KEYS)[K][number]>;
}[CommandName];
const everyKeyListed: [UnlistedKey] extends [never] ? true : UnlistedKey = true;
void everyKeyListed;
