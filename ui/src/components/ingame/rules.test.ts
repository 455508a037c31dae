import { describe, expect, it } from "vitest";
import type { InGameEvent, InGamePlayer, PlayerAnalysis } from "../../core/records/live";
import { dragonIcon } from "./eventIcons";
import {
  buildNameResolver,
  clockAt,
  computeLiveTags,
  eventChampions,
  feedEvents,
  findLocalSide,
  findPreGame,
  formatClock,
  gamePhase,
  itemSlots,
  msToNextSecond,
  preGameLookup,
  rosterKey,
  sameCardPlayer,
  sameEvent,
  stableKeys,
  withAcer,
} from "./rules";

const player = (
  over: Partial<InGamePlayer> & {
    k?: number;
    d?: number;
    a?: number;
    cs?: number;
    wards?: number;
  } = {},
): InGamePlayer => ({
  summoner_name: over.summoner_name ?? "Ana",
  champion_name: over.champion_name ?? "Ahri",
  level: 10,
  team: over.team ?? "ORDER",
  is_dead: false,
  respawn_timer: 0,
  scores: {
    kills: over.k ?? 0,
    deaths: over.d ?? 0,
    assists: over.a ?? 0,
    creep_score: over.cs ?? 0,
    ward_score: over.wards ?? 0,
  },
  items: over.items ?? [],
});

const event = (
  id: number,
  name: string,
  time: number,
  over: Partial<InGameEvent> = {},
): InGameEvent => ({
  event_id: id,
  event_name: name,
  event_time: time,
  killer_name: null,
  victim_name: null,
  assisters: [],
  dragon_type: null,
  stolen: false,
  killer_champion: null,
  victim_champion: null,
  assister_champions: [],
  ...over,
});

describe("computeLiveTags", () => {
  it.each([
    ["2/0/3: KDA 5 but too few kills", { k: 2, d: 0, a: 3 }, 60, []],
    ["3/0/1 dominates", { k: 3, d: 0, a: 1 }, 60, ["dominando"]],
    ["1/5 dies too often", { k: 1, d: 5 }, 60, ["muchas_muertes"]],
    ["3/5/17 (KDA 4) dominates and nothing else", { k: 3, d: 5, a: 17 }, 60, ["dominando"]],
    ["7 kills add the kills tag", { k: 7, d: 4, a: 4 }, 60, ["gran_eliminador"]],
    ["farm is not judged before 300 s", { cs: 0 }, 299, []],
    ["300 s with 40 CS is good farm", { cs: 40 }, 300, ["buen_farm"]],
    ["300 s with 19 CS is poor farm", { cs: 19 }, 300, ["mal_farm"]],
    ["300 s with 20 CS is neither", { cs: 20 }, 300, []],
    ["vision is not judged before 480 s", { cs: 40, wards: 0 }, 479, []],
    ["480 s with ward score 4", { cs: 40, wards: 4 }, 480, ["poca_vision"]],
    ["480 s with ward score 5", { cs: 40, wards: 5 }, 480, []],
    ["480 s with ward score 20", { cs: 40, wards: 20 }, 480, ["buena_vision"]],
  ])("%s", (_, scores, time, ids) => {
    expect(computeLiveTags(player(scores), time).map((tag) => tag.id)).toEqual(ids);
  });

  it("gives the kill count to its label and keeps the table's order", () => {
    const tags = computeLiveTags(player({ k: 8, d: 3, a: 3, cs: 12, wards: 36 }), 1423);
    expect(tags.map((tag) => [tag.id, tag.count])).toEqual([
      ["gran_eliminador", 8],
      ["mal_farm", undefined],
      ["buena_vision", undefined],
    ]);
  });
});

describe("itemSlots", () => {
  it("shows the first real item of slots 0 to 5 and ignores the trinket slot", () => {
    const slots = itemSlots([
      { item_id: 1001, display_name: "Boots", slot: 0 },
      { item_id: 0, display_name: "", slot: 1 },
      { item_id: 3078, display_name: "Trinity", slot: 1 },
      { item_id: 3031, display_name: "Later", slot: 1 },
      { item_id: 3340, display_name: "Ward", slot: 6 },
    ]);
    expect(slots.map((item) => item?.item_id ?? null)).toEqual([
      1001,
      3078,
      null,
      null,
      null,
      null,
    ]);
  });
});

describe("feedEvents", () => {
  it("keeps events at most 60 s old", () => {
    expect(
      feedEvents([event(1, "ChampionKill", 100), event(2, "ChampionKill", 161)], 161).map(
        (e) => e.event_id,
      ),
    ).toEqual([2]);
    expect(feedEvents([event(1, "ChampionKill", 101)], 161)).toHaveLength(1);
  });

  it("lists the twelve newest, newest first", () => {
    const events = Array.from({ length: 20 }, (_, i) => event(i + 1, "ChampionKill", 100 + i));
    expect(feedEvents(events, 120).map((e) => e.event_id)).toEqual([
      20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,
    ]);
  });

  it("never shows events outside its nine names", () => {
    const names = [
      "FirstBlood",
      "MinionsSpawning",
      "GameStart",
      "FirstBrick",
      "constructor",
      "Ace",
      "GameEnd",
    ];
    expect(
      feedEvents(
        names.map((name, i) => event(i, name, 10)),
        10,
      ).map((e) => e.event_name),
    ).toEqual(["GameEnd", "Ace"]);
  });
});

describe("name resolver", () => {
  const players = [
    player({ summoner_name: "Ana", champion_name: "Ahri" }),
    player({ summoner_name: "Mañana Sin Fin#LAN", champion_name: "Syndra" }),
    player({ summoner_name: "", champion_name: "Garen" }),
  ];
  const resolve = buildNameResolver(players);

  it.each([
    ["ANA #LA1", "Ahri"],
    ["ana", "Ahri"],
    ["Mañana Sin Fin", "Syndra"],
    ["mañanasinfin", "Syndra"],
    ["  mañana sin fin#lan ", "Syndra"],
    ["Garen", "Garen"],
    ["garen", "Garen"],
    ["Minion_T2L1S39N0716", undefined],
    ["", undefined],
    ["constructor", undefined],
    ["__proto__", undefined],
  ])("%s resolves to %s", (name, champion) => expect(resolve(name)).toBe(champion));

  it("prefers the event's own champion fields, assister by assister", () => {
    const kill = event(1, "ChampionKill", 10, {
      killer_name: "Ana",
      killer_champion: "Lux",
      victim_name: "nobody",
      assisters: ["Ana", "Mañana Sin Fin"],
      assister_champions: [null, "Zed"],
    });
    expect(eventChampions(kill, resolve)).toEqual({
      killer: "Lux",
      victim: undefined,
      assisters: ["Ahri", "Zed"],
    });
  });
});

describe("dragonIcon", () => {
  it.each([
    ["Infernal", "FIRE_DRAGON"],
    ["FIRE", "FIRE_DRAGON"],
    ["HEXTECH", "HEXTECH_DRAGON"],
    ["elder", "ELDER_DRAGON"],
    ["Ocean", "WATER_DRAGON"],
    ["cloud", "AIR_DRAGON"],
    ["Mountain", "EARTH_DRAGON"],
    ["Storm", "DRAGON"],
    ["constructor", "DRAGON"],
    [null, "DRAGON"],
  ])("%s shows %s", (type, icon) => expect(dragonIcon(type)).toBe(icon));
});

describe("findLocalSide", () => {
  const red = [
    player({ summoner_name: "Other#EUW", team: "ORDER" }),
    player({ summoner_name: "Vantrel#LAN", team: "CHAOS" }),
  ];
  it.each([
    ["the active player's name", "Vantrel#LAN", null, "CHAOS", "Vantrel#LAN"],
    [
      "the stored account with its tag, any case",
      "",
      { game_name: "VANTREL", tag_line: "lan" },
      "CHAOS",
      "Vantrel#LAN",
    ],
    [
      "the stored game name alone",
      "",
      { game_name: "Other#EUW", tag_line: "" },
      "ORDER",
      "Other#EUW",
    ],
    [
      "an active name no player has falls back to the account",
      "Spectator",
      { game_name: "vantrel", tag_line: "LAN" },
      "CHAOS",
      "Vantrel#LAN",
    ],
    ["nobody: ORDER, nobody active", "", { game_name: "Nadie", tag_line: "X" }, "ORDER", ""],
  ])("by %s", (_, active, account, team, name) => {
    const side = findLocalSide(red, active, account);
    expect(side.myTeam).toBe(team);
    expect(side.enemyTeam).toBe(team === "ORDER" ? "CHAOS" : "ORDER");
    if (name) expect(side.myName).toBe(name);
    else expect(red.some((p) => p.summoner_name === side.myName)).toBe(false);
  });
});

describe("pre-game lookup", () => {
  const analysis = (game_name: string, tag_line: string, id: string) =>
    ({ game_name, tag_line, summoner_id: id }) as PlayerAnalysis;
  const table = preGameLookup({
    my: [analysis("Ana", "LAN", "mine"), analysis("", "", "hidden")],
    their: [analysis("Bo", "EUW", "theirs"), analysis("ana", "KR", "later")],
  });
  it.each([
    ["ANA#lan", "mine"],
    ["ana#kr", "later"],
    ["Ana", "later"],
    ["  bo  #tag", "theirs"],
    ["", undefined],
    ["#", undefined],
  ])("%s finds %s", (name, id) => expect(findPreGame(table, name)?.summoner_id).toBe(id));
});

describe("clock and phase", () => {
  it.each([
    [1423, "23:43"],
    [6000, "100:00"],
    [59.9, "00:59"],
    [-5, "00:00"],
    [Number.NaN, "00:00"],
  ])("%s s reads %s", (seconds, text) => expect(formatClock(seconds)).toBe(text));

  it.each([
    [899, "early"],
    [900, "mid"],
    [1499, "mid"],
    [1500, "late"],
  ])("%s s is %s", (seconds, phase) => expect(gamePhase(seconds)).toBe(phase));
});

describe("stableKeys", () => {
  it("keeps an id's key when rows arrive above it, and tells repeats apart", () => {
    expect(stableKeys([7, 5, 5, 3])).toEqual(["7", "5", "5#1", "3"]);
    expect(stableKeys([9, 7, 5, 5, 3]).slice(1)).toEqual(["7", "5", "5#1", "3"]);
  });
});

describe("the clock counted from when it was set", () => {
  it.each([
    { set: 1423, after: 0, reads: 1423, next: 1000 },
    { set: 1423, after: 999, reads: 1423, next: 1 },
    { set: 1423, after: 1000, reads: 1424, next: 1000 },
    { set: 1423, after: 61_500, reads: 1484, next: 500 },
    // A system clock set back counts as no time passed.
    { set: 1423, after: -5000, reads: 1423, next: 1000 },
  ])(
    "set to $set, $after ms later reads $reads, next second in $next ms",
    ({ set, after, reads, next }) => {
      expect(clockAt(set, 10_000, 10_000 + after)).toBe(reads);
      expect(msToNextSecond(10_000, 10_000 + after)).toBe(next);
    },
  );
});

// Each answer brings new records: what a card or a feed row shows must still be told apart.
describe("comparing what a card shows", () => {
  const base = (): InGamePlayer => ({
    ...player({ k: 3, d: 1, a: 4, cs: 150, wards: 12.5 }),
    is_dead: true,
    respawn_timer: 21.2,
    items: [{ item_id: 3078, display_name: "Trinity Force", slot: 0 }],
  });
  it.each<[string, (p: InGamePlayer) => void, boolean]>([
    ["a new record of the same player", () => undefined, true],
    ["another ward score", (p) => (p.scores.ward_score = 12.9), true],
    ["a respawn wait within the same second", (p) => (p.respawn_timer = 21.9), true],
    [
      "an item in the trinket slot",
      (p) => p.items.push({ item_id: 3340, display_name: "Ward", slot: 6 }),
      true,
    ],
    ["a kill", (p) => (p.scores.kills = 4), false],
    ["a death", (p) => (p.scores.deaths = 2), false],
    ["an assist", (p) => (p.scores.assists = 5), false],
    ["creep score", (p) => (p.scores.creep_score = 151), false],
    ["a level", (p) => (p.level = 11), false],
    ["the respawn wait's second", (p) => (p.respawn_timer = 20.9), false],
    ["alive again", (p) => (p.is_dead = false), false],
    ["another name", (p) => (p.summoner_name = "Bo"), false],
    ["another champion", (p) => (p.champion_name = "Zed"), false],
    ["streamer mode", (p) => (p.streamer_mode = true), false],
    [
      "an item bought",
      (p) => p.items.push({ item_id: 3031, display_name: "Infinity Edge", slot: 1 }),
      false,
    ],
    ["an item's name", (p) => (p.items[0] = { ...p.items[0], display_name: "Fuerza" }), false],
  ])("%s: same card %s", (_, change, same) => {
    const next = structuredClone(base());
    change(next);
    expect(sameCardPlayer(base(), next)).toBe(same);
  });
});

describe("comparing events of two answers", () => {
  const kill = () =>
    event(7, "ChampionKill", 100, {
      killer_name: "Cy",
      victim_name: "Bo",
      assisters: ["Da"],
      assister_champions: [null],
    });
  it.each<[string, Partial<InGameEvent>, boolean]>([
    ["a new record of the same event", {}, true],
    ["another time", { event_time: 101 }, false],
    ["another id", { event_id: 8 }, false],
    ["another name", { event_name: "Multikill" }, false],
    ["another killer", { killer_name: "Ek" }, false],
    ["another victim", { victim_name: "Ek" }, false],
    ["another assister", { assisters: ["Ek"] }, false],
    ["one more assister", { assisters: ["Da", "Ek"], assister_champions: [null, null] }, false],
    ["an assister's champion", { assister_champions: ["Vi"] }, false],
    ["the killer's champion", { killer_champion: "Ahri" }, false],
    ["the victim's champion", { victim_champion: "Garen" }, false],
    ["a dragon type", { dragon_type: "Fire" }, false],
    ["stolen", { stolen: true }, false],
  ])("%s: same %s", (_, over, same) => {
    expect(sameEvent(kill(), { ...kill(), ...over })).toBe(same);
  });

  it("tells rosters apart by every name and champion, whatever they hold", () => {
    const roster = (...pairs: [string, string][]) =>
      pairs.map(([name, champion]) => player({ summoner_name: name, champion_name: champion }));
    expect(rosterKey(roster(["Cy", "Ahri"]))).toBe(
      rosterKey([{ ...player({ summoner_name: "Cy", champion_name: "Ahri" }), level: 18 }]),
    );
    expect(rosterKey(roster(["Cy", "Ahri"]))).not.toBe(rosterKey(roster(["Cy", "Zed"])));
    expect(rosterKey(roster(['a","b', "c"]))).not.toBe(rosterKey(roster(["a", 'b","c'])));
  });
});

describe("withAcer", () => {
  const kill = (id: number, time: number, killer: string, champion: string | null = null) =>
    event(id, "ChampionKill", time, { killer_name: killer, killer_champion: champion });
  const ace = event(9, "Ace", 300);
  it.each<[string, InGameEvent[], string | null, string | null]>([
    [
      "the kill just before it",
      [kill(1, 250, "Bo"), kill(2, 300, "Cy", "Lux"), event(3, "Multikill", 300), ace],
      "Cy",
      "Lux",
    ],
    ["no kill before it", [event(1, "DragonKill", 290, { killer_name: "Bo" }), ace], null, null],
    ["a kill after its time cannot be it", [kill(1, 310, "Bo"), ace], null, null],
  ])("an ace takes its player from %s", (_, events, name, champion) => {
    const found = withAcer(ace, events);
    expect([found.killer_name, found.killer_champion]).toEqual([name, champion]);
  });
  it.each([
    ["an ace that names its player", event(9, "Ace", 300, { killer_name: "Ana" })],
    ["another event", event(9, "Multikill", 300)],
  ])("leaves %s as it is", (_, own) =>
    expect(withAcer(own, [event(1, "ChampionKill", 300, { killer_name: "Bo" }), own])).toBe(own),
  );
});
