import { describe, expect, it } from "vitest";
import { en } from "./en";
import { es } from "./es";
import { flatten, placeholders, withoutPlaceholders } from "./testdata/flatten";
import { keysByFamily, spanishOnlyKeys } from "./testdata/keys";

const esTexts = flatten(es);
const enTexts = flatten(en);

const familyOrder = [
  "common",
  "regions",
  "memes",
  "onboarding",
  "settings",
  "commandCenter",
  "analytics",
  "champions",
  "history",
  "liveGame",
  "sidebar",
  "layout",
  "modals",
  "summoner",
  "dashboard",
];

const expectedKeys = Object.entries(keysByFamily).flatMap(([family, keys]) =>
  keys.map((key) => `${family}.${key}`),
);

const placeholderNames = [
  "count",
  "tier",
  "rank",
  "name",
  "date",
  "time",
  "role",
  "winrate",
  "diff",
  "key",
  "seconds",
  "value",
  "minutes",
  "killer",
  "victim",
  "assisters",
  "label",
  "type",
  "result",
  "n",
];

describe("structure of the two trees", () => {
  it("has the fifteen families in order in both languages", () => {
    expect(Object.keys(es)).toEqual(familyOrder);
    expect(Object.keys(en)).toEqual(familyOrder);
  });

  it.each([
    ["common", 20, 20],
    ["regions", 11, 11],
    ["memes", 91, 91],
    ["onboarding", 11, 11],
    ["settings", 24, 24],
    ["commandCenter", 81, 81],
    ["analytics", 131, 131],
    ["champions", 67, 67],
    ["history", 62, 60],
    ["liveGame", 129, 129],
    ["sidebar", 10, 10],
    ["layout", 13, 13],
    ["modals", 258, 258],
    ["summoner", 3, 3],
    ["dashboard", 7, 7],
  ])("%s holds %i Spanish and %i English keys", (family, esCount, enCount) => {
    const count = (texts: Map<string, unknown>) =>
      [...texts.keys()].filter((k) => k.startsWith(`${family}.`)).length;
    expect(count(esTexts)).toBe(esCount);
    expect(count(enTexts)).toBe(enCount);
  });

  it("holds 918 Spanish keys, exactly the complete key list", () => {
    expect(esTexts.size).toBe(918);
    expect([...esTexts.keys()].sort()).toEqual([...expectedKeys].sort());
  });

  it("holds every Spanish key in English except the two Spanish-only ones", () => {
    const missingInEnglish = [...esTexts.keys()].filter((k) => !enTexts.has(k));
    expect(missingInEnglish.sort()).toEqual([...spanishOnlyKeys].sort());
    expect(enTexts.size).toBe(916);
  });

  it("has no key that exists only in English", () => {
    expect([...enTexts.keys()].filter((k) => !esTexts.has(k))).toEqual([]);
  });

  it("orders each family's keys the same way in both languages", () => {
    const esOrder = [...esTexts.keys()].filter((k) => !spanishOnlyKeys.includes(k));
    expect([...enTexts.keys()]).toEqual(esOrder);
  });
});

describe("texts", () => {
  const all = [
    ...[...esTexts].map(([key, text]) => ["es", key, text] as const),
    ...[...enTexts].map(([key, text]) => ["en", key, text] as const),
  ];

  it("are non-empty strings without surrounding blanks", () => {
    const bad = all.filter(
      ([, , text]) => typeof text !== "string" || text.trim() === "" || text.trim() !== text,
    );
    expect(bad).toEqual([]);
  });

  it("contain no malformed placeholder and nothing the library would read as nesting", () => {
    const bad = all.filter(([, , text]) => {
      const rest = withoutPlaceholders(text as string);
      return rest.includes("{{") || rest.includes("}}") || (text as string).includes("$t(");
    });
    expect(bad).toEqual([]);
  });

  it("have the same placeholders in both languages", () => {
    const differing = [...enTexts].filter(
      ([key, text]) =>
        placeholders(text as string).join() !== placeholders(esTexts.get(key) as string).join(),
    );
    expect(differing).toEqual([]);
  });

  it("use exactly the placeholder names of the resource", () => {
    const used = new Set(all.flatMap(([, , text]) => placeholders(text as string)));
    expect([...used].sort()).toEqual([...placeholderNames].sort());
  });

  it.each([
    ["regions.br", "Brasil", "Brazil"],
    ["regions.eun", "Europa del Norte", "Europe Nordic & East"],
    ["regions.euw", "Europa Oeste", "Europe West"],
    ["regions.jp", "Japón", "Japan"],
    ["regions.kr", "Corea", "Korea"],
    ["regions.la1", "Latinoamérica Norte", "Latin America North"],
    ["regions.la2", "Latinoamérica Sur", "Latin America South"],
    ["regions.na", "Norteamérica", "North America"],
    ["regions.oc", "Oceanía", "Oceania"],
    ["regions.tr", "Turquía", "Turkey"],
    ["regions.ru", "Rusia", "Russia"],
    ["common.loading", "Cargando...", "Loading..."],
    ["common.error", "Error", "Error"],
    ["common.none", "Ninguno", "None"],
    ["common.close", "Cerrar", "Close"],
    ["onboarding.title", "Bienvenido a Quillmere", "Welcome to Quillmere"],
    [
      "onboarding.errors.invalid",
      "Formato inválido. Usa: Nombre#TAG",
      "Invalid format. Use: Name#TAG",
    ],
    [
      "onboarding.errors.missingTag",
      "Falta el #TAG (ejemplo: Vantrel#KR1)",
      "Missing #TAG (example: Vantrel#KR1)",
    ],
    [
      "onboarding.errors.notFound",
      "No se encontró el invocador. Verifica el nombre y tag.",
      "Summoner not found. Check name and tag.",
    ],
    ["history.errorLoading", "Error al cargar el historial", "Error loading history"],
    [
      "history.errorSubtitle",
      "Asegúrate de haber iniciado sesión y que la región sea correcta.",
      "Ensure you are logged in and the region is correct.",
    ],
    ["modals.championDetail.errorTitle", "Error de Identificación", "Identification Error"],
    [
      "modals.championDetail.errorDesc",
      "No pudimos localizar los datos tácticos de este campeón. Por favor, intenta de nuevo.",
      "We couldn't locate tactical data for this champion. Please try again.",
    ],
    [
      "settings.resolution.error",
      "No se pudo cambiar la resolución",
      "Could not change resolution",
    ],
    [
      "settings.updater.error",
      "Error al instalar la actualización",
      "Failed to install the update",
    ],
    [
      "liveGame.status.clientNotDetected",
      "Cliente de League no detectado. Abre el cliente de League of Legends.",
      "League client not detected. Please open the League of Legends client.",
    ],
    ["liveGame.status.notAvailable", "Live Client no disponible", "Live Client not available"],
    [
      "liveGame.status.notAvailableDescription",
      "El API de datos en vivo (puerto 2999) no responde. Esto ocurre en algunas partidas custom. Los datos de partida en vivo no están disponibles.",
      "The live data API (port 2999) is not responding. This happens in some custom games. Live match data is not available.",
    ],
    ["liveGame.status.waiting", "Esperando inicio de partida...", "Waiting for match start..."],
    [
      "liveGame.status.checkingEvery",
      "Comprobando cada {{seconds}} segundos",
      "Checking every {{seconds}} seconds",
    ],
    ["liveGame.selection.noData", "Sin datos", "No data"],
    ["liveGame.selection.runesUnavailable", "Runas no disponibles", "Runes unavailable"],
    ["liveGame.selection.gamesShort", "{{count}}P", "{{count}}G"],
    ["liveGame.selection.enemyGamesShort", "{{count}}G enm.", "{{count}}G enem."],
    ["liveGame.selection.yourWr", "Tu WR {{value}}%", "Your WR {{value}}%"],
    ["analytics.memeReport.winLetter", "V", "W"],
    ["analytics.memeReport.lossLetter", "D", "L"],
    ["history.header.wins", "W", "W"],
    ["history.header.losses", "L", "L"],
    ["analytics.mastery.cs", "CS/m", "CS/m"],
    ["analytics.mastery.dmg", "Dmg/m", "Dmg/m"],
    ["modals.matchTimeline.charts.goldInvested", "Oro Invertido (x75g)", "Gold Invested (x75g)"],
    [
      "history.scoringHelp.note",
      "* El sistema también considera si la partida fue victoria (+1.0) o derrota (-0.5) para el ajuste final de la puntuación (0-10).",
      "* The system also considers if the match was a victory (+1.0) or a defeat (-0.5) for the final score adjustment (0-10).",
    ],
    ["analytics.memeReport.kdaFail", "F por tu historial.", "F to pay respects to your history."],
    ["champions.noMatchups", "Sin datos", "No data"],
    ["champions.filters.against", "En Contra", "Against"],
    ["layout.splitSelector.splitActual", "Split Actual", "Current Split"],
    ["layout.splitSelector.splitN", "Split {{n}}", "Split {{n}}"],
    ["memes.badges.vision.pro.label", "Ojo de Halcón", "Hawk Eye"],
    [
      "memes.badges.streak.win.description",
      "Estás en la zona. Ni Vantrel te pararía ahora mismo.",
      "You're in the zone. Not even Vantrel could stop you right now.",
    ],
    [
      "memes.tiers.default",
      "El verdadero terror de las normales.",
      "The true terror of normal games.",
    ],
    [
      "memes.tiers.limbo",
      "En un limbo existencial entre divisiones.",
      "In an existential limbo between divisions.",
    ],
    [
      "memes.winrate.neutral",
      "El 50% te saluda. Eres el NPC perfecto para rellenar lobbies.",
      "50% greets you. You're the perfect NPC to fill lobbies.",
    ],
    ["memes.match.win.smurfVantrel", "Smurf poseído por Vantrel", "Smurf possessed by Vantrel"],
    [
      "memes.match.win.motherOrsolva",
      "Madre Orsolva (Support God)",
      "Mother Orsolva (Support God)",
    ],
    ["memes.match.win.miracle", "Victoria (Un milagro)", "Victory (A miracle)"],
    ["memes.match.loss.jungleFault", "Derrota (La culpa es del jungla)", "Loss (Jungle's fault)"],
  ])("%s reads %j in Spanish and %j in English", (key, spanish, english) => {
    expect(esTexts.get(key)).toBe(spanish);
    expect(enTexts.get(key)).toBe(english);
  });

  it.each([
    ["history.recentGameItem.win", "VICTORIA"],
    ["history.recentGameItem.loss", "DERROTA"],
  ])("the Spanish-only %s reads %j", (key, spanish) => {
    expect(esTexts.get(key)).toBe(spanish);
  });
});
