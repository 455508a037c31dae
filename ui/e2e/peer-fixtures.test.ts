// The generated peer answers and the static-data fixtures tell one story: every champion, item,
// spell and rune the simulators or the live view's sample records name resolves in the static
// data, every game-client picture the views draw is served, and the scripts built from the
// generated files answer as the backend would. (No browser: these are checks of the files.)
import { describe, expect, it } from "vitest";
import {
  CHAMPIONS,
  ITEMS,
  MIRROR_ASSET_PATHS,
  STAT_SHARD_ICONS,
  SUMMONER_SPELLS,
  runesReforged,
  serveCommunityMirror,
} from "../fixtures/static-data/index.mjs";
import { SAMPLE_CHAMP_SELECT, SAMPLE_GAME, SAMPLE_RUNE_PAGES } from "../src/views/live/sampleData";
import {
  BACKEND_NOT_FOUND,
  livePoints,
  liveScript,
  peerAccount,
  peerAccounts,
  peerFile,
  peersMeta,
  peersScript,
  seasonFile,
  type ReplyRule,
} from "./harness";

interface Catalog {
  champions: { id: number; name: string; asset_id: string }[];
  items: { id: number; name: string }[];
  summoner_spells: { id: number; image: string }[];
  rune_pages: { name: string; primary_style: number; sub_style: number; perks: number[] }[];
}

const catalog = peerFile<Catalog>("catalog.json");
const championKeys = new Set(CHAMPIONS.map((entry) => entry[0]));
const championIds = new Set(CHAMPIONS.map((entry) => entry[1]));
const itemIds = new Set(ITEMS.map((entry) => entry[0]));
const trees = runesReforged();
const runeIds = new Set(
  trees.flatMap((tree) => [tree.id, ...tree.slots.flatMap((slot) => slot.runes.map((r) => r.id))]),
);
const shardIds = new Set([5001, 5002, 5003, 5005, 5007, 5008, 5010, 5011]);

async function answer(rule: ReplyRule | undefined, args: Record<string, unknown>) {
  if (rule === undefined) throw new Error("no rule");
  if (typeof rule === "function") return rule(args);
  return Array.isArray(rule) ? rule[0] : rule;
}

describe("static data covers the simulators", () => {
  it("has the generated catalog", () => {
    expect(catalog?.champions.length).toBeGreaterThan(0);
  });

  it("knows every champion by key and id", () => {
    const missing = (catalog?.champions ?? []).filter(
      (c) => !championKeys.has(c.id) || !championIds.has(c.asset_id),
    );
    expect(missing).toEqual([]);
  });

  it("knows every item, summoner spell and rune", () => {
    expect((catalog?.items ?? []).filter((item) => !itemIds.has(item.id))).toEqual([]);
    expect(
      (catalog?.summoner_spells ?? []).filter((spell) => !SUMMONER_SPELLS.includes(spell.image)),
    ).toEqual([]);
    const pages = catalog?.rune_pages ?? [];
    const unknown = pages.flatMap((page) =>
      [page.primary_style, page.sub_style, ...page.perks.slice(0, 6)].filter(
        (id) => !runeIds.has(id),
      ),
    );
    expect(unknown).toEqual([]);
    expect(pages.flatMap((page) => page.perks.slice(6).filter((id) => !shardIds.has(id)))).toEqual(
      [],
    );
  });
});

describe("static data covers the live view's sample records", () => {
  it("knows every champion of the sample champion select and game", () => {
    const players = [...SAMPLE_CHAMP_SELECT.my_team, ...SAMPLE_CHAMP_SELECT.their_team];
    const keys = [
      ...SAMPLE_CHAMP_SELECT.my_bans,
      ...SAMPLE_CHAMP_SELECT.their_bans,
      ...players.map((p) => p.champion_id),
      ...players.flatMap((p) => p.top_champions.map((t) => t.champion_id)),
    ].filter((key) => key !== 0);
    expect(keys.filter((key) => !championKeys.has(key))).toEqual([]);
    const names = SAMPLE_GAME.players.map((p) => p.champion_name);
    expect(names.filter((name) => !CHAMPIONS.some((c) => c[1] === name || c[2] === name))).toEqual(
      [],
    );
  });

  it("knows every item of the sample game", () => {
    const items = SAMPLE_GAME.players
      .flatMap((p) => p.items.map((i) => i.item_id))
      .filter((id) => id !== 0);
    expect(items.filter((id) => !itemIds.has(id))).toEqual([]);
  });

  it("knows the sample rune pages' trees and shards", () => {
    const styles = SAMPLE_RUNE_PAGES.flatMap((page) => [page.primaryStyleId, page.subStyleId]);
    expect(styles.filter((id) => !runeIds.has(id))).toEqual([]);
    const shards = SAMPLE_RUNE_PAGES.flatMap((page) => page.selectedPerkIds.slice(6));
    expect(shards.filter((id) => !shardIds.has(id))).toEqual([]);
    expect(STAT_SHARD_ICONS).toHaveLength(shardIds.size);
  });
});

describe("community mirror pictures", () => {
  it.each(MIRROR_ASSET_PATHS)("serves %s", (path) => {
    const served = serveCommunityMirror(path);
    expect(served.status).toBe(200);
    expect(served.type).toBe(path.endsWith(".svg") ? "image/svg+xml" : "image/png");
  });
});

describe("generated peer answers", () => {
  const first = peerAccounts[0];

  it("lists accounts with the summoner the backend finds", () => {
    expect(peerAccounts.length).toBeGreaterThan(0);
    for (const account of peerAccounts) {
      expect(peerFile(`${account.slug}/summoner.json`)).toMatchObject({ puuid: account.puuid });
      expect(peerAccount(account.slug).game_name).toBe(account.game_name);
    }
    expect(new Set(peerAccounts.map((a) => a.slug)).size).toBe(peerAccounts.length);
  });

  it("puts the match records back into the season answers", () => {
    const withGames = peerAccounts.find((account) => account.games > 0);
    expect(withGames).toBeDefined();
    const slug = withGames?.slug ?? "";
    const dashboard = peerFile<{ recent_games: { id: string; participants: unknown }[] }>(
      `${slug}/dashboard.json`,
    );
    const history = peerFile<Record<string, { solo_matches: { id: string }[] }>>(
      `${slug}/history.json`,
    );
    expect(dashboard?.recent_games.length).toBeGreaterThan(0);
    expect(
      dashboard?.recent_games.every(
        (game) => typeof game === "object" && game.participants !== undefined,
      ),
    ).toBe(true);
    expect(history?.["0"].solo_matches.map((game) => game.id)).toEqual(
      dashboard?.recent_games.slice(0, peersMeta.page_size).map((game) => game.id),
    );
  });

  it("has a timeline and an animation for every listed match", () => {
    const missing = peerAccounts
      .flatMap((account) => account.timelines)
      .filter(
        (id) =>
          !peerFile(`matches/${id}/timeline.json`) || !peerFile(`matches/${id}/animation.json`),
      );
    expect(missing).toEqual([]);
  });

  it.each([
    ["current", null, null, ""],
    ["current by number", peersMeta.year, peersMeta.current_split, ""],
    ["previous, year left current", null, peersMeta.previous_split.split, "-prev"],
    ["previous by year", peersMeta.previous_split.year, peersMeta.previous_split.split, "-prev"],
    [
      "a split without games",
      peersMeta.no_games_split.year,
      peersMeta.no_games_split.split,
      "-none",
    ],
    ["split 0 of another year", peersMeta.year - 1, 0, "-none"],
  ])("reads the %s season", (_, year, split, file) => {
    expect(seasonFile(year, split)).toBe(file);
  });

  it("answers the summoner search by name and tag, letter case ignored", async () => {
    const script = peersScript(first.slug);
    const found = await answer(script.get_summoner, {
      region: first.region,
      gameName: first.game_name.toUpperCase(),
      tagLine: first.tag_line.toLowerCase(),
    });
    expect(found).toMatchObject({ value: { puuid: first.puuid } });
    expect(
      await answer(script.get_summoner, { region: "la1", gameName: "Nobody", tagLine: "X" }),
    ).toEqual({ value: null });
  });

  it("cuts history pages of any start and count", async () => {
    const script = peersScript(first.slug);
    const page = (start: number, count: number) =>
      answer(script.get_history, {
        region: first.region,
        puuid: first.puuid,
        start,
        count,
        year: null,
        split: null,
      });
    const pages =
      peerFile<Record<string, { solo_matches: { id: string }[] }>>(`${first.slug}/history.json`) ??
      {};
    const all = Object.keys(pages)
      .map(Number)
      .sort((a, b) => a - b)
      .flatMap((start) => pages[String(start)].solo_matches);
    expect(await page(0, 10)).toEqual({ value: pages["0"] });
    const shifted = (await page(5, 10)) as { value: { solo_matches: { id: string }[] } };
    expect(shifted.value.solo_matches.map((m) => m.id)).toEqual(all.slice(5, 15).map((m) => m.id));
    const past = (await page(all.length + 10, 10)) as { value: { solo_matches: unknown[] } };
    expect(past.value.solo_matches).toEqual([]);
  });

  it.each([
    ["an unknown match", "LA1_0"],
    ["a path", "../accounts"],
    ["an inherited name", "__proto__"],
  ])("rejects the timeline of %s as the backend does", async (_, matchId) => {
    const script = peersScript(first.slug);
    expect(await answer(script.get_match_timeline, { region: "la1", matchId })).toEqual({
      error: BACKEND_NOT_FOUND,
    });
    expect(await answer(script.get_timeline_animation, { region: "la1", matchId })).toEqual({
      error: BACKEND_NOT_FOUND,
    });
  });

  it.each([
    ["a known champion in Spanish", "Ahri", null, true],
    ["a known champion in English", "Ahri", "en_US", true],
    ["an unknown champion", "Nobody", "es_MX", false],
    ["a path", "../accounts", "es_MX", false],
  ])("answers builds of %s", async (_, championId, locale, known) => {
    const reply = (await answer(peersScript(first.slug).get_champion_builds, {
      championId,
      version: "15.24.1",
      locale,
    })) as {
      value: unknown[];
    };
    expect(Array.isArray(reply.value)).toBe(true);
    expect(reply.value.length > 0).toBe(known);
  });

  it("has both live answers at every point", async () => {
    expect(livePoints.length).toBeGreaterThan(0);
    for (const point of livePoints) {
      const script = liveScript(point);
      for (const name of ["get_champ_select", "get_in_game_data", "get_champion_runes"]) {
        const reply = (await answer(script[name], { region: "la1" })) as Record<string, unknown>;
        expect(Object.keys(reply).length === 1 && ("value" in reply || "error" in reply)).toBe(
          true,
        );
      }
    }
    expect(() => liveScript("nowhere")).toThrow(/no live point/);
  });
});
