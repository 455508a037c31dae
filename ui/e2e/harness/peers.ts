// The simulated peers' answers, generated into ui/fixtures/peers by `ui-fixtures-gen` (the
// program's own commands against the simulators at a fixed "now"), as fake-shell scripts:
//
//   const s = await session({ storage: withAccount(peerAccount("vantrel-lan")), script: peersScript("vantrel-lan") });
//   const live = await session({ storage: withAccount(), script: liveScript("picks") });
//
// Files are read when first asked for and kept; every answer is a fresh copy, so a flow may
// change what it receives.
import { existsSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { FakeReply } from "../fake-shell.mjs";
import type { ReplyRule } from "./session";
import type { Account } from "./storage";

export const PEERS_FIXTURES = fileURLToPath(new URL("../../fixtures/peers/", import.meta.url));

/** The backend's rejection of an unknown match id, as the commands word it. */
export const BACKEND_NOT_FOUND = "Backend error: 404 Not Found";

export interface PeerAccount {
  slug: string;
  game_name: string;
  tag_line: string;
  region: string;
  puuid: string;
  profile_icon_id: number;
  summoner_level: number;
  /** What the account's seasons show, such as "one-trick" or "scripted". */
  profile: string;
  /** Ranked solo games in the current split. */
  games: number;
  /** Match ids whose timeline and animation were generated, newest first. */
  timelines: string[];
}

interface SeasonRef {
  year: number;
  split: number;
}

export interface PeersMeta {
  now_ms: number;
  year: number;
  current_split: number;
  previous_split: SeasonRef;
  no_games_split: SeasonRef;
  page_size: number;
  static_data_version: string;
  live_points: { name: string; phase: string; script_seconds?: number; game_time?: number }[];
}

const cache = new Map<string, string>();

function text(path: string): string | undefined {
  const known = cache.get(path);
  if (known !== undefined) return known;
  const file = PEERS_FIXTURES + path;
  if (!existsSync(file)) return undefined;
  const read: string = readFileSync(file, "utf8");
  cache.set(path, read);
  return read;
}

// The season answers name their match records by id; each record is kept once, in the
// account's games.json (they are most of the bytes, and the same in every answer).
const SEASON_FILE = /^([^/]+)\/(dashboard|analytics|history)(-prev|-none)?\.json$/;

function withRecords(list: unknown, games: Record<string, unknown>) {
  if (!Array.isArray(list)) return list;
  return list.map((entry) =>
    typeof entry === "string" && Object.hasOwn(games, entry) ? games[entry] : entry,
  );
}

/**
 * A generated file parsed afresh (relative to ui/fixtures/peers), or undefined when absent.
 * Season answers come back whole, their match records put back in place.
 */
export function peerFile<T = unknown>(path: string): T | undefined {
  const found = text(path);
  if (found === undefined) return undefined;
  const parsed = JSON.parse(found);
  const season = SEASON_FILE.exec(path);
  if (!season) return parsed as T;
  const games = JSON.parse(text(`${season[1]}/games.json`) ?? "{}") as Record<string, unknown>;
  if (season[2] !== "history") {
    if (parsed !== null && typeof parsed === "object" && Object.hasOwn(parsed, "recent_games")) {
      parsed.recent_games = withRecords(parsed.recent_games, games);
    }
    return parsed as T;
  }
  const pages: Record<string, Record<string, unknown>> = parsed;
  for (const page of Object.values(pages))
    page.solo_matches = withRecords(page.solo_matches, games);
  return pages as T;
}

function required<T>(path: string): T {
  const found = peerFile<T>(path);
  if (found === undefined)
    throw new Error(`ui/fixtures/peers/${path} is missing: regenerate the fixtures`);
  return found;
}

// Read at import, but a missing set only fails the flows that use it: every flow imports the
// harness.
export const peerAccounts: readonly PeerAccount[] = Object.freeze(
  peerFile<PeerAccount[]>("accounts.json") ?? [],
);
const meta = peerFile<PeersMeta>("meta.json");
const EMPTY_META: PeersMeta = {
  now_ms: 0,
  year: 0,
  current_split: 0,
  previous_split: { year: 0, split: -1 },
  no_games_split: { year: 0, split: -1 },
  page_size: 10,
  static_data_version: "",
  live_points: [],
};
export const peersMeta: Readonly<PeersMeta> = Object.freeze(meta ?? EMPTY_META);

const bySlug = new Map(peerAccounts.map((account) => [account.slug, account]));
const byPuuid = new Map(peerAccounts.map((account) => [account.puuid, account]));

function accountOf(slug: string): PeerAccount {
  const account = bySlug.get(slug);
  if (!account)
    throw new Error(`no generated account "${slug}"; known: ${[...bySlug.keys()].join(", ")}`);
  return account;
}

/** The account as the pages store it, for `withAccount(peerAccount(slug), region)`. */
export function peerAccount(slug: string): Account {
  const { puuid, game_name, tag_line, profile_icon_id, summoner_level } = accountOf(slug);
  return { puuid, game_name, tag_line, profile_icon_id, summoner_level };
}

const args = (call: Record<string, unknown>) => ({
  text: (key: string) => (typeof call[key] === "string" ? (call[key] as string) : ""),
  number: (key: string) =>
    typeof call[key] === "number" && Number.isFinite(call[key]) ? (call[key] as number) : null,
});

/** Which generated season a (year, split) selection reads: null years and splits are "current". */
export function seasonFile(year: number | null, split: number | null): "" | "-prev" | "-none" {
  const y = year ?? 0;
  const s = split ?? 0;
  const sameYear = (wanted: number) => y === 0 || y === wanted;
  if (s === 0 && sameYear(peersMeta.year)) return "";
  if (s === peersMeta.current_split && sameYear(peersMeta.year)) return "";
  if (s === peersMeta.previous_split.split && sameYear(peersMeta.previous_split.year))
    return "-prev";
  return "-none";
}

// Names that may become part of a file path: what the generator writes and nothing else.
const SAFE_NAME = /^[A-Za-z0-9_]+$/;

const value = (answer: unknown): FakeReply => ({ value: answer });

type HistoryPages = Record<string, { solo_matches?: unknown[]; [member: string]: unknown }>;

/** A history page of any start and count, cut from the generated pages of ten. */
function historyPage(pages: HistoryPages, start: number, count: number) {
  const size = peersMeta.page_size;
  if (count === size && Object.hasOwn(pages, String(start))) return pages[String(start)];
  const keys = Object.keys(pages)
    .map(Number)
    .sort((a, b) => a - b);
  const all = keys.flatMap((key) => pages[String(key)].solo_matches ?? []);
  const first = pages[String(keys[0])];
  return {
    ...first,
    solo_matches: all.slice(Math.max(0, start), Math.max(0, start) + Math.max(0, count)),
  };
}

/**
 * A fake-shell script answering the analytics commands from the generated files: the season
 * commands of any generated account by its puuid (others fall back to `slug`'s), the summoner
 * search by name and tag (letter case ignored, as the backend does; `null` for anyone else),
 * builds by champion and locale, timelines and animations by match id (an unknown id rejects
 * as the backend does). `overrides` replace or add rules by command name.
 */
export function peersScript(
  slug: string,
  overrides: Record<string, ReplyRule> = {},
): Record<string, ReplyRule> {
  const home = accountOf(slug);
  const owner = (call: Record<string, unknown>) => byPuuid.get(args(call).text("puuid")) ?? home;
  const season = (kind: "dashboard" | "analytics") => (call: Record<string, unknown>) => {
    const a = args(call);
    return value(
      required(
        `${owner(call).slug}/${kind}${seasonFile(a.number("year"), a.number("split"))}.json`,
      ),
    );
  };
  const timeline = (kind: "timeline" | "animation") => (call: Record<string, unknown>) => {
    const id = args(call).text("matchId");
    const found = SAFE_NAME.test(id) ? peerFile(`matches/${id}/${kind}.json`) : undefined;
    return found === undefined ? { error: BACKEND_NOT_FOUND } : value(found);
  };
  return {
    get_summoner: (call) => {
      const a = args(call);
      const name = a.text("gameName").toLowerCase();
      const tag = a.text("tagLine").toLowerCase();
      const found = peerAccounts.find(
        (p) => p.game_name.toLowerCase() === name && p.tag_line.toLowerCase() === tag,
      );
      return value(found ? required(`${found.slug}/summoner.json`) : null);
    },
    get_dashboard: season("dashboard"),
    get_analytics: season("analytics"),
    get_history: (call) => {
      const a = args(call);
      const pages = required<HistoryPages>(
        `${owner(call).slug}/history${seasonFile(a.number("year"), a.number("split"))}.json`,
      );
      return value(
        historyPage(pages, a.number("start") ?? 0, a.number("count") ?? peersMeta.page_size),
      );
    },
    get_champion_mastery: (call) => value(required(`${owner(call).slug}/mastery.json`)),
    get_champion_builds: (call) => {
      const a = args(call);
      const id = a.text("championId");
      const locale = a.text("locale");
      const suffix = locale === "" || locale === "es_MX" ? "" : ".en_US";
      const found = SAFE_NAME.test(id) ? peerFile(`builds/${id}${suffix}.json`) : undefined;
      return value(found ?? []);
    },
    get_match_timeline: timeline("timeline"),
    get_timeline_animation: timeline("animation"),
    ...overrides,
  };
}

/** The generated live points, in the order of the scripted match. */
export const livePoints: readonly string[] = Object.freeze(
  peersMeta.live_points.map((point) => point.name),
);

/**
 * A fake-shell script answering `get_champ_select` and `get_in_game_data` as the program did at
 * one point of the scripted match (see `livePoints`): a value, or the rejection it gave; and
 * `get_champion_runes` with the client's pages (the same for every champion, as the client
 * keeps them; `live/champion-runes-shapes.json` holds them in every odd shape).
 */
export function liveScript(
  point: string,
  overrides: Record<string, ReplyRule> = {},
): Record<string, ReplyRule> {
  if (!livePoints.includes(point))
    throw new Error(`no live point "${point}"; known: ${livePoints.join(", ")}`);
  return {
    get_champ_select: () => required<FakeReply>(`live/champ-select-${point}.json`),
    get_in_game_data: () => required<FakeReply>(`live/in-game-${point}.json`),
    get_champion_runes: () => required<FakeReply>("live/champion-runes.json"),
    ...overrides,
  };
}
