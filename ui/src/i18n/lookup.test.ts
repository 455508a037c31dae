import i18next, { type i18n, type TOptions } from "i18next";
import { beforeEach, describe, expect, it } from "vitest";
import { initTranslations, resources } from "./index";
import { flatten, placeholders } from "./testdata/flatten";

let translations: i18n;

// The library itself, asked with any text: these cases cover texts no tree holds as well, which
// the pages' typed lookups never pass.
type AnyText = (key: string, options?: TOptions) => string;

async function inLanguage(language: string): Promise<{ language: string; t: AnyText }> {
  await translations.changeLanguage(language);
  return { language: translations.language, t: translations.t as AnyText };
}

beforeEach(() => {
  localStorage.clear();
  translations = initTranslations(i18next.createInstance());
});

describe("placeholders", () => {
  // Every text with placeholders, in both languages, filled with values that
  // would be mangled by HTML escaping.
  const cases = (["es", "en"] as const).flatMap((language) =>
    [...flatten(resources[language].translation)]
      .filter(([, text]) => placeholders(text as string).length > 0)
      .map(([key, text]) => [language, key, placeholders(text as string)] as const),
  );

  it.each(cases)("%s %s fills %j from the values passed", async (language, key, names) => {
    const values = Object.fromEntries(
      names.map((name) => [name, name === "count" ? 7 : `<${name} & "co">`]),
    );
    const text = (await inLanguage(language)).t(key, values);
    expect(text).not.toContain("{{");
    for (const name of names) {
      expect(text).toContain(name === "count" ? "7" : `<${name} & "co">`);
    }
  });

  it.each([
    ["es", "liveGame.tags.gran_eliminador", 1, "1 bajas"],
    ["es", "liveGame.tags.gran_eliminador", 7, "7 bajas"],
    ["en", "liveGame.tags.gran_eliminador", 1, "1 kills"],
    ["en", "modals.matchTimeline.supplies", 1, "1 SUPPLIES"],
    ["es", "analytics.gamesAnalyzed", 1, "1 Partida Analizada"],
    ["es", "analytics.gamesAnalyzed", 0, "0 Partidas Analizadas"],
    ["es", "analytics.gamesAnalyzed", 2, "2 Partidas Analizadas"],
    ["en", "analytics.gamesAnalyzed", 1, "1 Game Analyzed"],
    ["en", "analytics.gamesAnalyzed", 0, "0 Games Analyzed"],
    ["es", "analytics.mastery.matches", 1, "Partida"],
    ["es", "commandCenter.hero.rankedGames", 1, "Partida clasificatoria"],
    ["en", "commandCenter.hero.rankedGames", 0, "Ranked games"],
    ["en", "analytics.mastery.matches", 3, "Games"],
    ["es", "analytics.specialization.matches", 1, "Partida"],
    ["es", "analytics.hourly.games", 1, "partida"],
    ["en", "analytics.hourly.games", 2, "games"],
    ["es", "analytics.matchups.subtitle", 1, "Duelos directos por rol en 1 partida"],
    ["en", "analytics.matchups.subtitle", 12, "Head-to-head duels by role across 12 games"],
  ])(
    "%s %s with count %i reads %j (the singular form only for one)",
    async (language, key, count, expected) => {
      expect((await inLanguage(language)).t(key, { count })).toBe(expected);
    },
  );

  it.each([
    ["es", "layout.splitSelector.splitN", { n: 2 }, "Split 2"],
    ["es", "liveGame.status.checkingEvery", { seconds: 10 }, "Comprobando cada 10 segundos"],
    ["en", "liveGame.selection.yourWr", { value: 62 }, "Your WR 62%"],
    [
      "es",
      "dashboard.promotionGauge.labelWithData",
      { value: 68 },
      "Probabilidad de ascenso 68 por ciento",
    ],
    [
      "es",
      "analytics.memeReport.footerGenerated",
      { date: "3/3/2024", time: "10:15" },
      "Expediente generado el 3/3/2024 • 10:15 • Clasificado",
    ],
  ])("%s %s with %j reads %j", async (language, key, values, expected) => {
    expect((await inLanguage(language)).t(key, values)).toBe(expected);
  });
});

describe("fallback", () => {
  it.each([
    ["history.recentGameItem.win", "VICTORIA"],
    ["history.recentGameItem.loss", "DERROTA"],
  ])("English shows the Spanish-only %s as %j", async (key, expected) => {
    expect((await inLanguage("en")).t(key)).toBe(expected);
  });

  it.each(["es", "en"])("%s shows the key path of a key no tree holds", async (language) => {
    expect((await inLanguage(language)).t("history.header.nothing")).toBe("history.header.nothing");
  });

  it("shows the caller's default text for a key no tree holds", async () => {
    expect(
      (await inLanguage("en")).t("liveGame.modes.PRACTICETOOL", { defaultValue: "PRACTICETOOL" }),
    ).toBe("PRACTICETOOL");
  });

  it.each([
    ["en-US", "en-US", "Loading..."],
    ["en-GB", "en-GB", "Loading..."],
    ["es-MX", "es-MX", "Cargando..."],
    ["fr", "fr", "Cargando..."],
    ["pt-BR", "pt-BR", "Cargando..."],
  ])("the code %s stays active as %s and reads %j", async (code, active, expected) => {
    const t = await inLanguage(code);
    expect(t.language).toBe(active);
    expect(t.t("common.loading")).toBe(expected);
  });
});

describe("keys built from data", () => {
  // The lookups that build a key from received data, each with the default
  // text its caller passes.
  it.each([
    ["es", "champions.builds.blocks.", "STARTING".toLowerCase(), "STARTING", "Inicio"],
    ["en", "champions.builds.blocks.", "Starting".toLowerCase(), "Starting", "Starting"],
    ["en", "champions.builds.blocks.", "Situational".toLowerCase(), "Situational", "Situational"],
    ["es", "champions.builds.blocks.", "Mythic".toLowerCase(), "Mythic", "Mythic"],
    ["es", "champions.filters.roles.", "Marksman", "Marksman", "Tirador"],
    ["es", "champions.filters.roles.", "Specialist", "Specialist", "Specialist"],
    ["es", "liveGame.modes.", "CLASSIC", "CLASSIC", "Grieta del Invocador"],
    ["en", "liveGame.modes.", "ONEFORALL", "ONEFORALL", "One for All"],
    ["es", "liveGame.modes.", "PRACTICETOOL", "PRACTICETOOL", "PRACTICETOOL"],
    ["es", "liveGame.selection.phases.", "BAN_PICK", "BAN_PICK", "Bans y selección"],
    ["en", "liveGame.selection.phases.", "PLANNING", "PLANNING", "Declaring intents"],
    ["es", "liveGame.selection.phases.", "LOCKED_IN", "LOCKED_IN", "LOCKED_IN"],
    ["es", "liveGame.selection.phases.", "DEFAULT", "DEFAULT", "Selección de campeones"],
    ["en", "liveGame.selection.phases.", "DEFAULT", "DEFAULT", "Champion selection"],
    [
      "es",
      "liveGame.player.visionTooltip.",
      "low_vision",
      "Poca visión",
      "Cobertura de mapa por debajo del promedio",
    ],
    ["es", "liveGame.player.visionTooltip.", "warded", "Wardeado", "Wardeado"],
  ])("%s %s + %s with default %j reads %j", async (language, prefix, part, fallback, expected) => {
    expect((await inLanguage(language)).t(`${prefix}${part}`, { defaultValue: fallback })).toBe(
      expected,
    );
  });

  it.each([
    ["analytics.evolution.match", "Partida"],
    ["analytics.evolution.daily", "Diario"],
    ["analytics.evolution.weekly", "Semanal"],
    ["analytics.evolution.monthly", "Mensual"],
  ])("the chart grouping key %s exists (%j)", async (key, expected) => {
    expect((await inLanguage("es")).t(key)).toBe(expected);
  });

  // The humorous tier verdicts recognise a missing key by the library
  // answering with the key path itself.
  it.each([
    ["memes.tiers.GOLD.II", false],
    ["memes.tiers.MASTER.I", false],
    ["memes.tiers.MASTER.II", true],
    ["memes.tiers.EMERALD.V", true],
    ["memes.tiers.GRANDMASTER.III", true],
  ])("%s is missing: %s", async (key, missing) => {
    for (const language of ["es", "en"]) {
      const text = (await inLanguage(language)).t(key);
      expect(text === key).toBe(missing);
    }
  });
});
