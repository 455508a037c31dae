import i18next from "i18next";
import { beforeAll, describe, expect, it, vi } from "vitest";
import type { MatchSummary } from "../../../core/records/matches";
import type { AnalyticsData, RankedLeague } from "../../../core/records/season";
import { initTranslations } from "../../../i18n";
import type { Translator } from "./memes";
import { buildPrintableHtml, escapeHtml, printDocument, printRate } from "./printable";
import {
  clinicalKey,
  memeReportData,
  reportFigures,
  reportModel,
  type MemeReportData,
} from "./reportModel";
import { isTranslationKey } from "../../../i18n/keys";

const instance = initTranslations(i18next.createInstance());
const translator: Translator = {
  t: (key, options) => instance.t(key, options) as string,
  exists: isTranslationKey,
};
beforeAll(async () => {
  await instance.changeLanguage("es");
});

const game = (win: boolean, over: Partial<MatchSummary> = {}): MatchSummary =>
  ({
    win,
    kills: 5,
    deaths: 2,
    assists: 7,
    cs: 200,
    duration: 1800,
    gold: 10000,
    total_damage_dealt_to_champions: 20000,
    vision_score: 20,
    role: "TOP",
    champion_name: "Garen",
    ...over,
  }) as MatchSummary;

const solo: RankedLeague = {
  queue_type: "RANKED_SOLO_5x5",
  tier: "GOLD",
  rank: "II",
  league_points: 42,
  wins: 10,
  losses: 9,
  win_rate: 52.6,
};

const answer = (over: Partial<AnalyticsData> = {}): Partial<AnalyticsData> => ({
  ranked_leagues: [solo],
  ranked_summary: {
    overall_win_rate: 55,
    avg_kda: 3.2,
    avg_vision_efficiency: 50,
    avg_cs_per_min: 6,
    avg_objective_participation: 50,
    benchmarks: { pressure: 50 },
  } as AnalyticsData["ranked_summary"],
  recent_games: [],
  ...over,
});

describe("reportFigures", () => {
  it("five wins: five bars, 5 V / 0 D and the low clinical note", () => {
    const figures = reportFigures(
      answer({ recent_games: Array.from({ length: 5 }, () => game(true)) }),
    );
    expect(figures.barHeights).toHaveLength(5);
    expect([figures.winsRecent, figures.lossesRecent]).toEqual([5, 0]);
    expect(clinicalKey(figures.winsRecent)).toBe("analytics.memeReport.clinicalLow");
  });

  it("takes the first twenty games and scales bars against the strongest", () => {
    const games = Array.from({ length: 25 }, (_, index) =>
      game(index % 2 === 0, { total_damage_dealt_to_champions: index === 3 ? 40000 : 20000 }),
    );
    const figures = reportFigures(answer({ recent_games: games }));
    expect(figures.lastTwenty).toHaveLength(20);
    expect([figures.winsRecent, figures.lossesRecent]).toEqual([10, 10]);
    expect(figures.barHeights[3]).toBe(100);
    expect(figures.barHeights[0]).toBeCloseTo(66);
  });

  it("keeps bars finite and at least 32 % for games without impact", () => {
    const figures = reportFigures(
      answer({
        recent_games: [game(false, { total_damage_dealt_to_champions: Number.NaN, gold: 0 })],
      }),
    );
    expect(figures.barHeights).toEqual([32]);
  });

  it.each([
    [12, "clinicalHigh"],
    [11, "clinicalNeutral"],
    [9, "clinicalNeutral"],
    [8, "clinicalLow"],
  ])("%d recent wins → %s", (wins, key) => {
    expect(clinicalKey(wins)).toBe(`analytics.memeReport.${key}`);
  });

  it("takes only the exact solo queue", () => {
    const leagues = [
      { ...solo, queue_type: "RANKED_SOLO_5x5_EXTRA" },
      { ...solo, queue_type: "RANKED_FLEX_SR" },
    ];
    expect(reportFigures(answer({ ranked_leagues: leagues })).solo).toBeUndefined();
  });
});

describe("reportModel", () => {
  const inputs = (over: Partial<AnalyticsData> = {}) => ({
    answer: answer(over),
    playerName: "Vantrel",
    tagLine: "LAN",
    year: 2025,
    split: 3,
    translator,
    now: new Date(2025, 9, 1, 18, 30),
  });

  it("without a solo league shows Sin rango and the default verdict twice", () => {
    const model = reportModel(inputs({ ranked_leagues: [] }));
    const verdict = instance.t("memes.tiers.default");
    expect(model.rank).toEqual({ rankText: "Sin rango", rankLine: verdict, leagueMeme: verdict });
  });

  it("with a solo league writes tier, rank line and tier verdict", () => {
    const model = reportModel(inputs());
    expect(model.rank).toEqual({
      rankText: "GOLD II",
      rankLine: "42 LP • 52.6% WR",
      leagueMeme: instance.t("memes.tiers.GOLD.II"),
    });
    expect(model.season).toBe("Temporada 2025 • Split 3");
  });

  it.each<[number, "kdaPlayer" | "kdaFail"]>([
    [3.01, "kdaPlayer"],
    [3, "kdaFail"],
  ])("KDA %d → %s", (kda, key) => {
    const model = reportModel(
      inputs({ ranked_summary: { ...answer().ranked_summary!, avg_kda: kda } }),
    );
    expect(model.kdaMeme).toBe(instance.t(`analytics.memeReport.${key}`));
  });

  it("builds the print record with one entry per recent game", () => {
    const data = memeReportData(
      inputs({ recent_games: [game(true, { kills: 1, deaths: 0, assists: 2 }), game(false)] }),
    );
    expect(data).toMatchObject({
      playerName: "Vantrel",
      tagLine: "LAN",
      brand: "Quillmere",
      winsRecent: 1,
      lossesRecent: 1,
    });
    expect(data.games[0]).toMatchObject({ win: true, champion: "Garen", kda: "1/0/2" });
    expect(data.footerText).toContain("Clasificado");
  });

  it("follows the translator's language", async () => {
    const english = initTranslations(i18next.createInstance());
    await english.changeLanguage("en");
    const en = reportModel({
      ...inputs({ ranked_leagues: [] }),
      translator: { t: (k, o) => english.t(k, o) as string, exists: isTranslationKey },
    });
    expect(en.rank.rankText).toBe(english.t("analytics.memeReport.unranked"));
    expect(en.winRateMeme).toBe(english.t("memes.winrate.smurf"));
  });
});

const record = (over: Partial<MemeReportData> = {}): MemeReportData => ({
  title: "Expediente",
  playerName: "Vantrel",
  tagLine: "LAN",
  seasonLabel: "Temporada 2025 • Split 3",
  forensicLabel: "f",
  survivalLabel: "s",
  winRate: 55,
  winRateMeme: "w",
  socialStatus: "st",
  rankText: "GOLD II",
  rankSub: "42 LP",
  leagueMeme: "lm",
  violenceLabel: "v",
  kda: 3,
  kdaMeme: "k",
  behaviorTitle: "b",
  badges: [],
  noTraits: "NO-TRAITS",
  disclaimer: "DISCLAIMER",
  recentTitle: "r",
  winLetter: "V",
  lossLetter: "D",
  winsRecent: 1,
  lossesRecent: 0,
  games: [],
  clinicalText: "c",
  footerText: "foot",
  brand: "Quillmere",
  ...over,
});

describe("printable document", () => {
  it.each([
    [`<b>"Tom" & 'Jerry'</b>`, "&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jerry&#39;&lt;/b&gt;"],
    [undefined, ""],
    [null, ""],
    [42, "42"],
  ])("escapes %j", (value, escaped) => {
    expect(escapeHtml(value)).toBe(escaped);
  });

  it.each([
    [49.96, "50.0"],
    [49.94, "49.9"],
    [1.45, "1.5"],
    [50, "50.0"],
    [Number.NaN, "0.0"],
  ])("prints rate %d as %s", (rate, printed) => {
    expect(printRate(rate)).toBe(printed);
  });

  const parse = (html: string) => new DOMParser().parseFromString(html, "text/html");

  it("writes every outside text as text, in title, body and attributes", () => {
    const name = `<img src=x onerror="alert(1)">&"'`;
    const html = buildPrintableHtml(
      record({
        playerName: name,
        tagLine: "<i>",
        games: [{ win: true, champion: `"><script>x</script>`, kda: "1/2/3", meme: "<b>m</b>" }],
      }),
    );
    const doc = parse(html);
    expect(doc.title).toBe(`MemeReport_${name}`);
    expect(doc.querySelector(".player")!.textContent).toBe(name);
    expect(doc.querySelectorAll("img, script, b, i")).toHaveLength(0);
    expect(doc.querySelector(".strip span")!.getAttribute("title")).toBe(
      `"><script>x</script> · 1/2/3`,
    );
    expect(doc.documentElement.lang).toBe("es");
  });

  it.each([
    [49.96, "50.0%", "#d93636"],
    [50, "50.0%", "#00b8c4"],
  ])("win rate %d prints %s framed in %s", (winRate, text, colour) => {
    const box = parse(buildPrintableHtml(record({ winRate }))).querySelector<HTMLElement>(
      "[data-rate]",
    )!;
    expect(box.querySelector("strong")!.textContent).toBe(text);
    expect(box.getAttribute("style")).toContain(colour);
  });

  it("shows the no-traits box without badges and the disclaimer only with them", () => {
    const without = buildPrintableHtml(record());
    expect(without).toContain("NO-TRAITS");
    expect(without).not.toContain("DISCLAIMER");
    const withBadges = buildPrintableHtml(
      record({ badges: [{ label: "L", description: "D", isPositive: true }] }),
    );
    expect(withBadges).toContain("DISCLAIMER");
    expect(withBadges).not.toContain("NO-TRAITS");
  });

  it("lists at most twenty cells and eight table rows", () => {
    const games = Array.from({ length: 20 }, (_, index) => ({
      win: index % 2 === 0,
      champion: `C${index}`,
      kda: "1/1/1",
      meme: "m",
    }));
    const doc = parse(buildPrintableHtml(record({ games })));
    expect(doc.querySelectorAll(".strip span")).toHaveLength(20);
    expect(doc.querySelectorAll("tr")).toHaveLength(8);
  });
});

describe("printDocument", () => {
  it("prints from a sandboxed hidden frame and removes it a second later", () => {
    vi.useFakeTimers();
    try {
      const frame = printDocument("<p>x</p>");
      expect(frame.getAttribute("sandbox")).toBe("allow-same-origin allow-modals");
      expect(frame.getAttribute("aria-hidden")).toBe("true");
      expect(frame.style.width).toBe("0px");
      const print = vi.fn();
      Object.defineProperty(frame.contentWindow!, "print", { value: print, configurable: true });
      frame.dispatchEvent(new Event("load"));
      vi.advanceTimersByTime(149);
      expect(print).not.toHaveBeenCalled();
      vi.advanceTimersByTime(1);
      expect(print).toHaveBeenCalledTimes(1);
      vi.advanceTimersByTime(999);
      expect(frame.isConnected).toBe(true);
      vi.advanceTimersByTime(1);
      expect(frame.isConnected).toBe(false);
    } finally {
      vi.useRealTimers();
    }
  });

  it("removes the frame even when printing throws", () => {
    vi.useFakeTimers();
    try {
      const error = vi.spyOn(console, "error").mockImplementation(() => {});
      const frame = printDocument("<p>x</p>");
      Object.defineProperty(frame.contentWindow!, "print", {
        value: () => {
          throw new Error("no printer");
        },
        configurable: true,
      });
      frame.dispatchEvent(new Event("load"));
      vi.advanceTimersByTime(1150);
      expect(frame.isConnected).toBe(false);
      expect(error).toHaveBeenCalled();
      error.mockRestore();
    } finally {
      vi.useRealTimers();
    }
  });
});
