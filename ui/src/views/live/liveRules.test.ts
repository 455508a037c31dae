import { describe, expect, it } from "vitest";
import type { ChampSelectState, InGameEvent, PlayerAnalysis } from "../../core/records/live";
import {
  banSlots,
  banSuggestions,
  championsTaken,
  chooseScreen,
  clientNotDetected,
  countdownClass,
  countdownSeconds,
  experienceBadge,
  historyCell,
  historyRecord,
  initials,
  kdaText,
  liveTips,
  localPlayerOf,
  modeTitle,
  phaseTitle,
  previewAfterAnswer,
  rowsOf,
  showsPreviewSwitch,
  tabStats,
  TONE_BAR,
  TONE_TEXT,
  waitingForClient,
  winRateCell,
  type PreviewMode,
  type ScreenInputs,
} from "./liveRules";
import { SAMPLE_CHAMP_SELECT } from "./sampleData";

const active = { is_active: true, is_in_game: false } as ChampSelectState;
const inGameAnswer = { is_active: false, is_in_game: true } as ChampSelectState;
const game = { game_time: 10 } as never;

describe("chooseScreen", () => {
  const base: ScreenInputs = {
    preview: "none",
    region: "la1",
    champSelectLoading: false,
    champSelect: null,
    inGameData: null,
  };
  it.each<[string, Partial<ScreenInputs>, string]>([
    [
      "sample champion select whatever the data",
      { preview: "champ_select", inGameData: game, champSelect: active },
      "preview_champ_select",
    ],
    ["sample game", { preview: "in_game", region: null }, "preview_in_game"],
    ["no region, Real", { region: null, champSelect: active }, "no_summoner"],
    ["first answer loading", { champSelectLoading: true, inGameData: game }, "skeleton"],
    ["live data means in game", { inGameData: game, champSelect: active }, "in_game"],
    ["the answer says in game", { champSelect: inGameAnswer }, "in_game"],
    ["null answer", {}, "waiting"],
    ["inactive answer", { champSelect: { ...active, is_active: false } }, "waiting"],
    ["active answer", { champSelect: active }, "champ_select"],
    [
      "the last active answer after a failed fetch",
      { champSelect: active, champSelectFailed: true },
      "waiting",
    ],
    [
      "a failed fetch during a game keeps the game",
      { champSelect: inGameAnswer, champSelectFailed: true },
      "in_game",
    ],
    [
      "a failed fetch under the sample keeps the sample",
      { preview: "champ_select", champSelectFailed: true },
      "preview_champ_select",
    ],
  ])("%s", (_, inputs, screen) => expect(chooseScreen({ ...base, ...inputs })).toBe(screen));

  it.each<[string, PreviewMode, boolean, Partial<ScreenInputs>, PreviewMode]>([
    [
      "the sample stays while no match is on",
      "champ_select",
      false,
      { champSelect: null },
      "champ_select",
    ],
    [
      "an inactive answer keeps the sample",
      "champ_select",
      false,
      { champSelect: { ...active, is_active: false } },
      "champ_select",
    ],
    ["a select going on leaves the sample", "champ_select", false, { champSelect: active }, "none"],
    [
      "a game going on leaves the sample game",
      "in_game",
      false,
      { champSelect: inGameAnswer },
      "none",
    ],
    ["live data alone leaves the sample", "champ_select", false, { inGameData: game }, "none"],
    [
      "a mode the player chose stays",
      "champ_select",
      true,
      { champSelect: active },
      "champ_select",
    ],
    ["real data stays real", "none", false, { champSelect: null }, "none"],
  ])("%s", (_, mode, byHand, inputs, expected) =>
    expect(
      previewAfterAnswer(mode, byHand, { champSelect: null, inGameData: null, ...inputs }),
    ).toBe(expected),
  );

  it.each([
    ["the client's link went away", null, true, true],
    ["the error names the missing client", "Cliente de League no detectado", false, true],
    [
      "a lower-case connection error alone",
      "Error conectando al cliente de League: refused",
      false,
      false,
    ],
    ["nothing known", null, false, false],
  ])("waiting for the client when %s", (_, error, gone, shown) =>
    expect(waitingForClient(error, gone)).toBe(shown),
  );

  it.each([
    ["preview_champ_select", true],
    ["preview_in_game", true],
    ["no_summoner", true],
    ["waiting", true],
    ["skeleton", false],
    ["in_game", false],
    ["champ_select", false],
  ] as const)("the preview switch on %s: %s", (screen, shown) =>
    expect(showsPreviewSwitch(screen)).toBe(shown),
  );

  it.each([
    ["Cliente de League no detectado. Abre el cliente de League of Legends.", true],
    ["Error conectando al cliente de League: refused", false],
    [new Error("Cliente de League no detectado"), true],
    [null, false],
  ])("client not detected for %s: %s", (error, shown) =>
    expect(clientNotDetected(error)).toBe(shown),
  );
});

describe("texts from outside", () => {
  it.each([
    ["", { key: "liveGame.selection.phases.DEFAULT" }],
    ["PLANNING", { key: "liveGame.selection.phases.PLANNING" }],
    ["GAME_STARTING", { key: "liveGame.selection.phases.GAME_STARTING" }],
    ["DEFAULT", { text: "DEFAULT" }],
    ["constructor", { text: "constructor" }],
    ["__proto__", { text: "__proto__" }],
    ["X.Y", { text: "X.Y" }],
  ])("phase %s", (phase, label) => expect(phaseTitle(phase)).toEqual(label));

  it.each([
    ["CLASSIC", { key: "liveGame.modes.CLASSIC" }],
    ["ONEFORALL", { key: "liveGame.modes.ONEFORALL" }],
    ["valueOf", { text: "valueOf" }],
    ["PRACTICETOOL", { text: "PRACTICETOOL" }],
  ])("mode %s", (mode, label) => expect(modeTitle(mode)).toEqual(label));
});

describe("countdown", () => {
  it.each([
    [15500, 16],
    [28, 1],
    [0, 0],
    [-300, 0],
    [Number.NaN, 0],
    [30000, 30],
  ])("%s ms reads %s s", (ms, seconds) => expect(countdownSeconds(ms)).toBe(seconds));

  it.each([
    [10, "text-error"],
    [11, "text-warning"],
    [30, "text-warning"],
    [31, "text-brand-primary"],
  ])("%s s is %s", (seconds, tone) => expect(countdownClass(seconds)).toBe(tone));

  it("always shows five ban slots", () => {
    expect(banSlots([238])).toEqual([238, 0, 0, 0, 0]);
    expect(banSlots([1, 2, 3, 4, 5, 6])).toEqual([1, 2, 3, 4, 5]);
  });
});

describe("local player card", () => {
  const stats = (games: number, wins = 0, k = 0, d = 0, a = 0) => ({
    games,
    wins,
    avg_kills: k,
    avg_deaths: d,
    avg_assists: a,
  });
  it.each([
    [0, "liveGame.selection.noHistory", undefined],
    [1, "liveGame.selection.fewGames", 1],
    [9, "liveGame.selection.fewGames", 9],
    [10, "liveGame.selection.avgExperience", undefined],
    [19, "liveGame.selection.avgExperience", undefined],
    [20, "liveGame.selection.mainChampion", undefined],
  ])("%s games: %s", (games, key, count) =>
    expect(experienceBadge(stats(games))).toEqual({ key, count }),
  );

  it.each([
    [0, 0, "—", "grey"],
    [41, 24, "59%", "green"],
    [20, 9, "45%", "yellow"],
    [200, 89, "45%", "red"],
    [20, 11, "55%", "green"],
  ])("%s games, %s wins: %s %s", (games, wins, text, tone) =>
    expect(winRateCell({ games, wins })).toEqual({ text, tone }),
  );

  it.each([
    [stats(1, 0, 4.0, 0, 3.5), "7.5"],
    [stats(1, 0, 5.1, 3.4, 4.8), "2.91"],
    // Two sound averages whose sum overflows.
    [stats(1, 0, Number.MAX_VALUE, 0, Number.MAX_VALUE), "—"],
    [stats(1, 0, 4.0, Number.NaN, 3.5), "—"],
  ])("KDA %#", (value, text) => expect(kdaText(value)).toBe(text));

  it("takes the first local player and keeps the others in order", () => {
    const team = [
      { summoner_id: "a" },
      { summoner_id: "b", is_local_player: true },
      { summoner_id: "c", is_local_player: true },
    ] as PlayerAnalysis[];
    const { local, allies } = localPlayerOf(team);
    expect(local?.summoner_id).toBe("b");
    expect(allies.map((p) => p.summoner_id)).toEqual(["a", "c"]);
    expect(localPlayerOf(team.slice(0, 1)).local).toBeNull();
    expect(rowsOf([1, 2, 3, 4, 5, 6], 4)).toEqual([1, 2, 3, 4]);
    expect(rowsOf([1], 3)).toEqual([1, null, null]);
  });
});

describe("history rows", () => {
  const history = [
    { champion_name: "Darius", wins: 9, games: 20 },
    { champion_name: "zed", wins: 11, games: 20 },
    { champion_name: "Vi", wins: 0, games: 0 },
    { champion_name: "Lux", wins: 30, games: 20 },
    { champion_name: "LeeSin", wins: 1, games: 10 },
  ];
  it.each<[string, string | undefined, "enemy" | "ally", object]>([
    ["no record", "Ahri", "enemy", { kind: "none" }],
    ["no champion", undefined, "enemy", { kind: "none" }],
    ["a record of 0 games", "Vi", "enemy", { kind: "none" }],
    ["9 of 20 against", "Darius", "enemy", { label: "45%", tone: "yellow", rowTint: null }],
    ["9 of 20 with", "Darius", "ally", { label: "45%", tone: "blue", rowTint: null }],
    [
      "11 of 20, found in another letter case",
      "Zed",
      "enemy",
      { label: "55%", tone: "green", rowTint: "green" },
    ],
    ["more wins than games fills the bar no further", "Lux", "ally", { width: 100, tone: "green" }],
    [
      "a display name with a blank misses a record without one",
      "Lee Sin",
      "ally",
      { kind: "none" },
    ],
  ])("%s", (_, name, side, expected) =>
    expect(historyCell(historyRecord(history, name), side)).toMatchObject(expected),
  );
  it.each(["enemy", "ally"] as const)(
    "an unknown history (the local analysis failed) is no empty one: %s",
    (side) =>
      expect(historyCell(historyRecord(history, "Darius"), side, false)).toEqual({
        kind: "unavailable",
      }),
  );
  it("draws the middle band of each list in its own colour", () => {
    const [enemy, ally] = (["enemy", "ally"] as const).map((side) =>
      historyCell(historyRecord(history, "Darius"), side),
    );
    if (enemy.kind !== "rate" || ally.kind !== "rate") throw new Error("a rate was expected");
    expect(TONE_TEXT[ally.tone]).not.toBe(TONE_TEXT[enemy.tone]);
    expect(TONE_BAR[ally.tone]).not.toBe(TONE_BAR[enemy.tone]);
  });
  it("colours below 45 red", () =>
    expect(historyCell({ champion_name: "x", wins: 1, games: 10 }, "ally")).toMatchObject({
      tone: "red",
      rowTint: "red",
      label: "10%",
    }));
});

describe("banSuggestions", () => {
  const enemy = (...top: [number, string, number][]) =>
    ({
      top_champions: top.map(([champion_id, champion_name, games_played]) => ({
        champion_id,
        champion_name,
        games_played,
      })),
    }) as PlayerAnalysis;

  it("ranks the five enemies of the example", () => {
    const enemies = [
      enemy([122, "Darius", 55], [1, "A", 20]),
      enemy([254, "Vi", 44], [2, "B", 18]),
      enemy([238, "Zed", 71], [3, "C", 25]),
      enemy([51, "Caitlyn", 48], [4, "D", 15]),
      enemy([117, "Lulu", 82], [5, "E", 29]),
    ];
    const result = banSuggestions(enemies, [{ champion_name: "darius", wins: 30, games: 40 }]);
    expect(result.map((s) => [s.champion_name, s.score])).toEqual([
      ["Lulu", 164],
      ["Zed", 142],
      ["Darius", 110],
      ["Caitlyn", 96],
      ["Vi", 88],
    ]);
  });

  it.each([
    ["2 of 10 adds 30", { wins: 2, games: 10 }, 90, 20],
    ["a 1-game record is ignored", { wins: 0, games: 1 }, 60, null],
    ["62.9 % adds nothing, never less", { wins: 629, games: 1000 }, 60, 62.9],
  ])("%s", (_, record, score, wrVs) => {
    const [suggestion] = banSuggestions(
      [enemy([1, "Zed", 30])],
      [{ champion_name: "Zed", ...record }],
    );
    expect(suggestion.score).toBeCloseTo(score);
    if (wrVs === null) expect(suggestion.wr_vs).toBeNull();
    else expect(suggestion.wr_vs).toBeCloseTo(wrVs);
  });

  it("suggests a champion once, with the first enemy's count, and skips id 0", () => {
    const result = banSuggestions(
      [
        enemy([7, "Zed", 10], [0, "None", 99]),
        enemy([7, "Zed", 50], [8, "Vi", 3], [9, "Third", 99]),
      ],
      [],
    );
    expect(result.map((s) => [s.champion_id, s.games_played])).toEqual([
      [7, 10],
      [8, 3],
    ]);
  });

  it("keeps the walking order for equal scores", () => {
    const result = banSuggestions([enemy([1, "A", 5], [2, "B", 5]), enemy([3, "C", 5])], []);
    expect(result.map((s) => s.champion_id)).toEqual([1, 2, 3]);
  });

  it("matches the sample's expectations", () => {
    const local = SAMPLE_CHAMP_SELECT.my_team[0];
    const result = banSuggestions(SAMPLE_CHAMP_SELECT.their_team, local.matchup_history);
    expect(result.map((s) => [s.champion_name, s.score, Math.round(s.wr_vs ?? -1)])).toEqual([
      ["Lulu", 164, 62],
      ["Zed", 142, 50],
      ["Darius", 110, 63],
      ["Caitlyn", 96, 60],
      ["Vi", 88, 56],
    ]);
  });

  it("never names a champion already banned or picked", () => {
    const enemies = [
      enemy([122, "Darius", 55], [1, "A", 20]),
      enemy([238, "Zed", 71], [3, "C", 25]),
      enemy([51, "Caitlyn", 48]),
    ];
    const taken = championsTaken({
      ...active,
      my_bans: [238, 0],
      their_bans: [],
      my_team: [{ champion_id: 0 } as PlayerAnalysis],
      their_team: [{ champion_id: 122 } as PlayerAnalysis],
    });
    expect([...taken].sort((a, b) => a - b)).toEqual([122, 238]);
    expect(banSuggestions(enemies, [], taken).map((s) => s.champion_id)).toEqual([51, 3, 1]);
  });

  it("leaves out the sample's own bans and picks", () => {
    const local = SAMPLE_CHAMP_SELECT.my_team[0];
    const taken = championsTaken(SAMPLE_CHAMP_SELECT);
    const names = banSuggestions(SAMPLE_CHAMP_SELECT.their_team, local.matchup_history, taken).map(
      (s) => s.champion_id,
    );
    for (const id of names) expect(taken.has(id)).toBe(false);
  });

  it.each([
    ["Zed", "Ze"],
    ["오공", "오공"],
    ["𝒜𝒷c", "𝒜𝒷"],
  ])("initials of %s", (name, text) => expect(initials(name)).toBe(text));
});

describe("tabStats", () => {
  it.each([
    [
      { winRate: 52.4, games: 42300 },
      { rate: "52%", games: "42.3K" },
    ],
    [
      { winRate: 47.6, games: 3200 },
      { rate: "48%", games: "3.2K" },
    ],
    [{ winRate: 0, games: 0 }, null],
    [
      { winRate: Infinity, games: 3200 },
      { rate: "—", games: "3.2K" },
    ],
    [
      { winRate: 50, games: Infinity },
      { rate: "50%", games: "—" },
    ],
  ])("%o", (page, stats) =>
    expect(tabStats({ primaryStyleId: 1, subStyleId: 2, selectedPerkIds: [], ...page })).toEqual(
      stats,
    ),
  );
});

describe("liveTips", () => {
  const ev = (id: number, name: string, time: number, stolen = false) =>
    ({ event_id: id, event_name: name, event_time: time, stolen }) as InGameEvent;
  const ids = (events: InGameEvent[], time: number) => liveTips(events, time).map((tip) => tip.id);

  it.each([
    [299, "phase_early_start"],
    [300, "phase_early"],
    [899, "phase_early"],
    [900, "phase_mid"],
    [1500, "phase_late"],
  ])("at %s s the phase tip is %s", (time, id) => expect(ids([], time)[0]).toBe(id));

  it.each([
    [1205, 25],
    [1200, 20],
  ])("three dragons at %s s announce the soul at %s", (time, minutes) => {
    const dragons = [ev(1, "DragonKill", 300), ev(2, "DragonKill", 600), ev(3, "DragonKill", 900)];
    expect(liveTips(dragons, time).find((tip) => tip.id === "dragon_soul")?.minutes).toBe(minutes);
  });

  it("counts only the newest three recent events", () => {
    const events = [
      ev(1, "TurretKilled", 950),
      ev(2, "ChampionKill", 960),
      ev(3, "ChampionKill", 970),
      ev(4, "ChampionKill", 980),
    ];
    expect(ids(events, 1000)).toEqual(["phase_mid"]);
  });

  it("ends the walk at a Baron and adds no vision tip to three tips", () => {
    const events = [ev(7, "BaronKill", 1530, true), ev(8, "InhibKilled", 1550)];
    expect(ids(events, 1560)).toEqual(["phase_late", "inhib_8", "baron_stolen_7"]);
    expect(ids([ev(10, "TurretKilled", 990), ev(9, "BaronKill", 1000)], 1010)).toEqual([
      "phase_mid",
      "baron_9",
    ]);
  });

  it("gives two turrets two tips and drops events older than 90 s", () => {
    expect(
      ids(
        [ev(1, "HeraldKill", 500), ev(2, "TurretKilled", 911), ev(3, "TurretKilled", 1000)],
        1001,
      ),
    ).toEqual(["phase_mid", "turret_3", "turret_2"]);
  });

  it.each([
    [1200, ["phase_mid"]],
    [1230, ["phase_mid", "vision_late"]],
  ])("vision at %s s", (time, expected) => expect(ids([], time)).toEqual(expected));

  it("reads a missing game time as 0, never NaN minutes", () => {
    expect(liveTips([], Number.NaN).map((tip) => tip.id)).toEqual(["phase_early_start"]);
  });
});
