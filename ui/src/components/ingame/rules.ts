// Rules of the in-game display shared by the main window's live game screen and the overlay:
// the local team, live tags, item slots, the events feed and its
// name resolver, the clock. Plain functions, no React.
import type {
  InGameEvent,
  InGameItem,
  InGamePlayer,
  PlayerAnalysis,
} from "../../core/records/live";
import { finite } from "../../core/records/read";
import type { TranslationKey } from "../../i18n/keys";

// --- Teams.

export interface StoredAccount {
  game_name?: string | null;
  tag_line?: string | null;
}

export interface LocalSide {
  /** The name of the player this program follows, "" when none was found. */
  myName: string;
  myTeam: string;
  enemyTeam: string;
}

const lower = (value: string) => value.toLowerCase();

// The local player is the one named as the active player; without that name (spectating, old
// clients) the stored account is looked for by its full name with tag, or by its game name, in
// any letter case, since the game writes "name#TAG" where it can. Nobody found: ORDER.
export function findLocalSide(
  players: readonly InGamePlayer[],
  activePlayerName: string,
  account: StoredAccount | null | undefined,
): LocalSide {
  let me: InGamePlayer | undefined;
  if (activePlayerName !== "") me = players.find((p) => p.summoner_name === activePlayerName);
  const gameName = account?.game_name ?? "";
  if (!me && gameName !== "") {
    const full = lower(`${gameName}#${account?.tag_line ?? ""}`);
    me =
      players.find((p) => lower(p.summoner_name) === full) ??
      players.find((p) => lower(p.summoner_name) === lower(gameName));
  }
  const myTeam = me?.team || "ORDER";
  return {
    myName: me?.summoner_name ?? activePlayerName,
    myTeam,
    enemyTeam: myTeam === "ORDER" ? "CHAOS" : "ORDER",
  };
}

export const playersOfTeam = (players: readonly InGamePlayer[], team: string) =>
  players.filter((player) => player.team === team);

// --- Pre-game analyses of the champion select, found again by the players' in-game names.

export type PreGameTeams = { my: readonly PlayerAnalysis[]; their: readonly PlayerAnalysis[] };

export function preGameLookup(teams: PreGameTeams | null | undefined): Map<string, PlayerAnalysis> {
  const table = new Map<string, PlayerAnalysis>();
  if (!teams) return table;
  for (const analysis of [...teams.my, ...teams.their]) {
    // Hidden players carry no name; an empty key would match any unnamed live player.
    if (!analysis.game_name) continue;
    table.set(lower(`${analysis.game_name}#${analysis.tag_line}`), analysis);
    table.set(lower(analysis.game_name), analysis);
  }
  return table;
}

export function findPreGame(
  table: ReadonlyMap<string, PlayerAnalysis>,
  summonerName: string,
): PlayerAnalysis | null {
  const key = lower(summonerName);
  return table.get(key) ?? table.get(key.split("#")[0].trim()) ?? null;
}

// --- Clock and phase.

const pad2 = (value: number) => String(value).padStart(2, "0");

/** Minutes and seconds, both floored, minutes unbounded; nothing finite below 0 reads 00:00. */
export function formatClock(seconds: number): string {
  const total = Number.isFinite(seconds) && seconds > 0 ? Math.floor(seconds) : 0;
  return `${pad2(Math.floor(total / 60))}:${pad2(total % 60)}`;
}

/** The game clock at `nowMs`, set to `clock` at `setAtMs`: one more for every whole second
 *  since, so it is right whenever it is read, however late its redraw comes (none at all while
 *  the page is hidden); a system clock set back counts as no time passed. */
export function clockAt(clock: number, setAtMs: number, nowMs: number): number {
  return clock + Math.floor(Math.max(0, nowMs - setAtMs) / 1000);
}

/** Milliseconds from `nowMs` to the next whole second of a clock set at `setAtMs`. */
export function msToNextSecond(setAtMs: number, nowMs: number): number {
  return 1000 - (Math.max(0, nowMs - setAtMs) % 1000);
}

export type GamePhase = "early" | "mid" | "late";

export function gamePhase(seconds: number): GamePhase {
  if (seconds < 900) return "early";
  if (seconds < 1500) return "mid";
  return "late";
}

export const GAME_PHASE_CLASS: Record<GamePhase, string> = {
  early: "text-success",
  mid: "text-warning",
  late: "text-error",
};

// --- Live tags.

export interface LiveTag {
  id: string;
  key: TranslationKey;
  count?: number;
  positive: boolean;
}

export function computeLiveTags(player: InGamePlayer, gameTime: number): LiveTag[] {
  const { kills: k, deaths: d, assists: a, creep_score: cs, ward_score: wards } = player.scores;
  const minutes = finite(gameTime) / 60;
  const kda = d === 0 ? k + a : (k + a) / d;
  const tags: LiveTag[] = [];
  if (k >= 3 && kda >= 4)
    tags.push({ id: "dominando", key: "liveGame.tags.dominando", positive: true });
  else if (d >= 5)
    tags.push({ id: "muchas_muertes", key: "liveGame.tags.muchas_muertes", positive: false });
  if (k >= 7)
    tags.push({
      id: "gran_eliminador",
      key: "liveGame.tags.gran_eliminador",
      count: k,
      positive: true,
    });
  if (minutes >= 5) {
    const perMinute = cs / minutes;
    if (perMinute >= 8)
      tags.push({ id: "buen_farm", key: "liveGame.tags.buen_farm", positive: true });
    else if (perMinute < 4)
      tags.push({ id: "mal_farm", key: "liveGame.tags.mal_farm", positive: false });
  }
  if (minutes >= 8) {
    if (wards >= 20)
      tags.push({ id: "buena_vision", key: "liveGame.tags.buena_vision", positive: true });
    else if (wards < 5)
      tags.push({ id: "poca_vision", key: "liveGame.tags.poca_vision", positive: false });
  }
  return tags;
}

/** Six boxes for the slots 0 to 5: the first real item of each slot, else none. */
export function itemSlots(items: readonly InGameItem[]): (InGameItem | null)[] {
  const slots: (InGameItem | null)[] = [null, null, null, null, null, null];
  for (const item of items) {
    if (item.item_id > 0 && item.slot >= 0 && item.slot <= 5 && Number.isInteger(item.slot)) {
      slots[item.slot] ??= item;
    }
  }
  return slots;
}

/** The wait a dead player's card shows: whole seconds rounded up, "" when there is none. */
export const respawnText = (player: InGamePlayer): string =>
  player.respawn_timer > 0 ? `${Math.ceil(player.respawn_timer)}s` : "";

const sameItem = (a: InGameItem | null | undefined, b: InGameItem | null | undefined) =>
  a?.item_id === b?.item_id && a?.display_name === b?.display_name && a?.slot === b?.slot;

const sameSlots = (a: readonly InGameItem[], b: readonly InGameItem[]) => {
  // The same list item by item, as most answers bring it, shows the same slots.
  if (a === b || (a.length === b.length && a.every((item, index) => sameItem(item, b[index]))))
    return true;
  const before = itemSlots(a);
  const after = itemSlots(b);
  return before.every(
    (item, slot) =>
      item?.item_id === after[slot]?.item_id && item?.display_name === after[slot]?.display_name,
  );
};

/** Whether two answers' records of a player draw the same card, its live tags aside. Every poll
 *  brings new records that differ in what no card shows (the ward score moves on by the
 *  second), so the cards compare what they show instead of the records. */
export function sameCardPlayer(a: InGamePlayer, b: InGamePlayer): boolean {
  if (a === b) return true;
  return (
    a.summoner_name === b.summoner_name &&
    a.champion_name === b.champion_name &&
    a.level === b.level &&
    a.is_dead === b.is_dead &&
    respawnText(a) === respawnText(b) &&
    a.streamer_mode === b.streamer_mode &&
    a.scores.kills === b.scores.kills &&
    a.scores.deaths === b.scores.deaths &&
    a.scores.assists === b.scores.assists &&
    a.scores.creep_score === b.scores.creep_score &&
    sameSlots(a.items, b.items)
  );
}

export const sameLiveTags = (a: readonly LiveTag[], b: readonly LiveTag[]) =>
  a.length === b.length &&
  a.every((tag, index) => tag.id === b[index].id && tag.count === b[index].count);

// --- Events feed.

const FEED_EVENTS: ReadonlySet<string> = new Set([
  "ChampionKill",
  "DragonKill",
  "BaronKill",
  "HeraldKill",
  "TurretKilled",
  "InhibKilled",
  "GameEnd",
  "Multikill",
  "Ace",
]);
const FEED_WINDOW_SECONDS = 60;
const FEED_LIMIT = 12;

/** Events of the last minute worth showing, newest first, at most twelve. */
export function feedEvents(events: readonly InGameEvent[], gameTime: number): InGameEvent[] {
  const now = finite(gameTime);
  const kept: InGameEvent[] = [];
  for (let index = events.length - 1; index >= 0 && kept.length < FEED_LIMIT; index--) {
    const event = events[index];
    if (FEED_EVENTS.has(event.event_name) && now - event.event_time <= FEED_WINDOW_SECONDS) {
      kept.push(event);
    }
  }
  return kept;
}

/**
 * An ace with its player as the killer. The live game names that player in a member the backend
 * does not pass on; the ace comes with the kill that completed it, the newest kill before it.
 */
export function withAcer(event: InGameEvent, events: readonly InGameEvent[]): InGameEvent {
  if (event.event_name !== "Ace" || event.killer_name || event.killer_champion) return event;
  for (let index = events.lastIndexOf(event) - 1; index >= 0; index--) {
    const kill = events[index];
    if (kill.event_name !== "ChampionKill") continue;
    if (kill.event_time > event.event_time) return event;
    return { ...event, killer_name: kill.killer_name, killer_champion: kill.killer_champion };
  }
  return event;
}

const sameList = <T>(a: readonly T[], b: readonly T[]) =>
  a === b || (a.length === b.length && a.every((item, index) => item === b[index]));

/** Whether two answers carry the same event: each answer brings the whole list anew. */
export function sameEvent(a: InGameEvent, b: InGameEvent): boolean {
  return (
    a === b ||
    (a.event_id === b.event_id &&
      a.event_name === b.event_name &&
      a.event_time === b.event_time &&
      a.killer_name === b.killer_name &&
      a.victim_name === b.victim_name &&
      a.dragon_type === b.dragon_type &&
      a.stolen === b.stolen &&
      a.killer_champion === b.killer_champion &&
      a.victim_champion === b.victim_champion &&
      sameList(a.assisters, b.assisters) &&
      sameList(a.assister_champions, b.assister_champions))
  );
}

/** What the name resolver is built from, as one text: every player's name and champion. */
export const rosterKey = (players: readonly InGamePlayer[]): string =>
  JSON.stringify(players.map((player) => [player.summoner_name, player.champion_name]));

/** Lower-cased, cut before the first "#", without any blank. */
function normalName(name: string): string {
  return lower(name).split("#")[0].replace(/\s+/gu, "").trim();
}

export type NameResolver = (name: string | null | undefined) => string | undefined;

export function buildNameResolver(players: readonly InGamePlayer[]): NameResolver {
  const table = new Map<string, string>();
  for (const player of players) {
    const champion = player.champion_name;
    if (!champion) continue;
    if (player.summoner_name) {
      table.set(lower(player.summoner_name).trim(), champion);
      table.set(normalName(player.summoner_name), champion);
    }
    table.set(lower(champion).trim(), champion);
    table.set(normalName(champion), champion);
  }
  return (name) => {
    if (!name) return undefined;
    return table.get(lower(name).trim()) ?? table.get(normalName(name));
  };
}

/** The champion of each person an event names: its own field first, else the resolver. */
export function eventChampions(event: InGameEvent, resolve: NameResolver) {
  return {
    killer: event.killer_champion ?? resolve(event.killer_name),
    victim: event.victim_champion ?? resolve(event.victim_name),
    assisters: event.assisters.map(
      (name, index) => event.assister_champions[index] ?? resolve(name),
    ),
  };
}

/** React keys for items whose ids come from outside: the id itself, with a count for repeats,
 *  so a row keeps its key while newer rows arrive above it. */
export function stableKeys(ids: readonly (string | number)[]): string[] {
  const seen = new Map<string, number>();
  return ids.map((id) => {
    const text = String(id);
    const count = seen.get(text) ?? 0;
    seen.set(text, count + 1);
    return count === 0 ? text : `${text}#${count}`;
  });
}
