import i18next from "i18next";
import { beforeAll, describe, expect, it } from "vitest";
import type { MatchSummary } from "../../../core/records/matches";
import type { RankedSummary } from "../../../core/records/season";
import { initTranslations } from "../../../i18n";
import {
  computeBehaviorBadges,
  matchMemeKey,
  tierMeme,
  winRateMeme,
  type Translator,
} from "./memes";
import { isTranslationKey, type TranslationKey } from "../../../i18n/keys";
import type { es } from "../../../i18n/es";

const instance = initTranslations(i18next.createInstance());
const translator: Translator = {
  t: (key, options) => instance.t(key, options) as string,
  exists: isTranslationKey,
};
beforeAll(async () => {
  await instance.changeLanguage("es");
});

// No badge fires for this summary and these games.
const calm: Partial<RankedSummary> = {
  avg_vision_efficiency: 50,
  avg_cs_per_min: 6,
  avg_kda: 3,
  avg_objective_participation: 50,
  benchmarks: { kda: 3, cs: 7, vision: 40, objectives: 50, gold: 20, pressure: 60 },
};
const calmGames = [true, false, true, false, true].map((win) => ({ win, deaths: 2 }));

const badgeIds = (games: Partial<MatchSummary>[], over: Partial<RankedSummary> = {}) =>
  computeBehaviorBadges(games, { ...calm, ...over }, translator.t).map((badge) => badge.id);

describe("computeBehaviorBadges", () => {
  it("gives nothing for the calm case, no games or no summary", () => {
    expect(badgeIds(calmGames)).toEqual([]);
    expect(computeBehaviorBadges([], calm, translator.t)).toEqual([]);
    expect(computeBehaviorBadges(calmGames, undefined, translator.t)).toEqual([]);
  });

  const wins = (count: number, total = 5) =>
    Array.from({ length: total }, (_, index) => ({ win: index < count, deaths: 2 }));

  it.each([
    ["vision-pro", calmGames, { avg_vision_efficiency: 70.01 }],
    ["vision-bad", calmGames, { avg_vision_efficiency: 29.99 }],
    ["farm-pro", calmGames, { avg_cs_per_min: 8.01 }],
    ["farm-bad", calmGames, { avg_cs_per_min: 4.99 }],
    [
      "death-high",
      [10, 0, 9, 0].map((deaths, index) => ({ deaths, win: index % 2 === 0 })),
      { avg_kda: 5 },
    ],
    ["kda-pro", calmGames, { avg_kda: 4.51 }],
    ["streak-win", wins(4), {}],
    ["streak-loss", wins(1), {}],
    ["damage-high", calmGames, { benchmarks: { ...calm.benchmarks!, pressure: 80.01 } }],
    ["obj-pro", calmGames, { avg_objective_participation: 70.01 }],
    ["obj-bad", calmGames, { avg_objective_participation: 29.99 }],
  ])("%s fires alone", (id, games, over) => {
    expect(badgeIds(games as Partial<MatchSummary>[], over as Partial<RankedSummary>)).toEqual([
      id,
    ]);
  });

  it.each([
    ["vision at 70 and 30", { avg_vision_efficiency: 70 }, calmGames],
    ["vision at 30", { avg_vision_efficiency: 30 }, calmGames],
    ["farm at 8 and 5", { avg_cs_per_min: 8 }, calmGames],
    ["farm at 5", { avg_cs_per_min: 5 }, calmGames],
    [
      "deaths averaging exactly 8",
      {},
      [8, 8, 8].map((deaths, index) => ({ deaths, win: index !== 1 })),
    ],
    ["kda at 4.5", { avg_kda: 4.5 }, calmGames],
    ["three wins of five", {}, wins(3)],
    ["three losses in three games", {}, wins(0, 3)],
    ["pressure at 80", { benchmarks: { ...calm.benchmarks!, pressure: 80 } }, calmGames],
    ["the player's own pressure", { avg_map_pressure: 99 }, calmGames],
    ["objectives at 70", { avg_objective_participation: 70 }, calmGames],
    ["objectives at 30", { avg_objective_participation: 30 }, calmGames],
    ["NaN members", { avg_vision_efficiency: Number.NaN, avg_cs_per_min: 6 }, calmGames],
  ])("nothing at the edge: %s", (_name, over, games) => {
    const ids = badgeIds(games as Partial<MatchSummary>[], over as Partial<RankedSummary>);
    // NaN vision counts as 0 and so is "bad"; every other edge fires nothing.
    expect(ids).toEqual(_name === "NaN members" ? ["vision-bad"] : []);
  });

  it("takes one badge per group and keeps the group order", () => {
    expect(
      badgeIds(wins(5), {
        avg_vision_efficiency: 90,
        avg_cs_per_min: 9,
        avg_kda: 5,
        avg_objective_participation: 90,
        benchmarks: { ...calm.benchmarks!, pressure: 90 },
      }),
    ).toEqual(["vision-pro", "farm-pro", "kda-pro", "streak-win", "damage-high", "obj-pro"]);
  });

  it("resolves texts in the translator's language", async () => {
    const english = initTranslations(i18next.createInstance());
    await english.changeLanguage("en");
    const [badge] = computeBehaviorBadges(
      calmGames,
      { ...calm, avg_vision_efficiency: 10 },
      (key) => english.t(key),
    );
    const [spanish] = computeBehaviorBadges(
      calmGames,
      { ...calm, avg_vision_efficiency: 10 },
      translator.t,
    );
    expect(spanish.label).toBe("Lee Sin IRL");
    expect(badge.description).not.toBe(spanish.description);
  });
});

describe("tierMeme", () => {
  const text = (key: TranslationKey) => instance.t(key);
  it.each<[string | undefined, string, TranslationKey]>([
    ["gold", "ii", "memes.tiers.GOLD.II"],
    ["MASTER", "", "memes.tiers.default"],
    [undefined, "I", "memes.tiers.default"],
    ["EMERALD", "V", "memes.tiers.limbo"],
    ["MASTER", "III", "memes.tiers.MASTER.I"],
    ["challenger", "i", "memes.tiers.CHALLENGER.I"],
    ["UNRANKED", "I", "memes.tiers.limbo"],
    ["__proto__", "I", "memes.tiers.limbo"],
    ["GOLD", "constructor", "memes.tiers.limbo"],
  ])("%s %s → %s", (tier, division, key) => {
    expect(tierMeme(tier, division, translator)).toBe(text(key));
  });

  it("falls back to the elite text when the apex key is missing", () => {
    const none = (key: string): key is TranslationKey => key === "";
    expect(tierMeme("MASTER", "II", { ...translator, exists: none })).toBe(
      text("memes.tiers.elite"),
    );
  });
});

describe("winRateMeme", () => {
  it.each<[number, keyof (typeof es)["memes"]["winrate"]]>([
    [44.99, "veryBad"],
    [45, "bad"],
    [47, "coinflip"],
    [50.99, "neutral"],
    [51, "good"],
    [53, "pro"],
    [55, "smurf"],
    [Number.NaN, "veryBad"],
  ])("%d → %s", (rate, band) => {
    expect(winRateMeme(rate, translator.t)).toBe(instance.t(`memes.winrate.${band}`));
  });
});

describe("matchMeme", () => {
  const base = { kills: 4, deaths: 4, assists: 4, cs: 180, duration: 1800, vision_score: 20 };
  it.each([
    [
      "support 1/3/22 win",
      { win: true, role: "UTILITY", kills: 1, deaths: 3, assists: 22 },
      "win.motherOrsolva",
    ],
    [
      "support 1/3/25 win",
      { win: true, role: "UTILITY", kills: 1, deaths: 3, assists: 25 },
      "win.supportMVP",
    ],
    ["jungler with 11 assists", { win: true, role: "jungle", assists: 11 }, "win.jungleAssists"],
    ["deathless top", { win: true, role: "TOP", deaths: 0 }, "win.topImmortal"],
    ["mid KDA 6", { win: true, role: "MIDDLE", kills: 10, deaths: 2, assists: 2 }, "win.midHero"],
    ["ADC at 8.5 CS/min", { win: true, role: "BOTTOM", cs: 255 }, "win.adcFarmer"],
    [
      "jungle KDA 10 is no smurf",
      { win: true, role: "JUNGLE", kills: 10, deaths: 0, assists: 0 },
      "win.miracle",
    ],
    [
      "support KDA 10",
      { win: true, role: "UTILITY", kills: 5, deaths: 1, assists: 5 },
      "win.supportMVP",
    ],
    [
      "role-less KDA 10",
      { win: true, role: "", kills: 5, deaths: 0, assists: 5 },
      "win.smurfVantrel",
    ],
    ["15 kills top", { win: true, role: "TOP", kills: 15, deaths: 4, assists: 0 }, "win.butcher"],
    [
      "duration 0 counts one minute",
      { win: true, role: "TOP", duration: 0, cs: 10 },
      "win.farmBot",
    ],
    ["vision 41 jungle", { win: true, role: "JUNGLE", vision_score: 41 }, "win.eyeOfSauron"],
    [
      "KDA 5 top",
      { win: true, role: "TOP", kills: 10, deaths: 3, assists: 5 },
      "win.reliableCarry",
    ],
    ["11 deaths", { win: true, role: "JUNGLE", deaths: 11 }, "win.stubbornWin"],
    [
      "KDA 1 mid",
      { win: true, role: "MIDDLE", kills: 2, deaths: 4, assists: 2 },
      "win.luxuryBackpack",
    ],
    ["plain win", { win: true, role: "TOP" }, "win.miracle"],
    [
      "losing jungler, 9 deaths",
      { win: false, role: "JUNGLE", deaths: 9, kills: 0, assists: 0 },
      "loss.jungleDiff",
    ],
    ["losing support, 11 deaths", { win: false, role: "UTILITY", deaths: 11 }, "loss.proDonor"],
    ["losing top, 9 deaths", { win: false, role: "TOP", deaths: 9 }, "loss.despairIsland"],
    [
      "losing mid 0/2/1",
      { win: false, role: "MIDDLE", kills: 0, deaths: 2, assists: 1 },
      "loss.tourist",
    ],
    ["losing ADC, 1 kill", { win: false, role: "BOTTOM", kills: 1 }, "loss.waterPistol"],
    [
      "losing KDA 6",
      { win: false, role: "TOP", kills: 6, deaths: 1, assists: 0 },
      "loss.eloPrison",
    ],
    [
      "13 deaths",
      { win: false, role: "SUPPORT", deaths: 13, kills: 9, assists: 9 },
      "loss.terrorist",
    ],
    ["0 kills 2 assists", { win: false, role: "TOP", kills: 0, assists: 2 }, "loss.pacifist"],
    ["surrender at 15", { win: false, role: "TOP", duration: 900 }, "loss.ff15"],
    [
      "role-less 4/4/4 vision 5",
      { win: false, role: undefined, vision_score: 5, cs: 120, duration: 1200 },
      "loss.lowVision",
    ],
    ["hungry top", { win: false, role: "TOP", cs: 90 }, "loss.csHunger"],
    ["donor top", { win: false, role: "TOP", kills: 1, deaths: 6, assists: 3 }, "loss.serialDonor"],
    ["plain loss", { win: false, role: "TOP" }, "loss.jungleFault"],
  ])("%s → %s", (_name, over, key) => {
    expect(matchMemeKey({ ...base, ...over } as Partial<MatchSummary>)).toBe(`memes.match.${key}`);
  });
});
