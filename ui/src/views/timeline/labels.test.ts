import { describe, expect, it } from "vitest";
import { en } from "../../i18n/en";
import { es } from "../../i18n/es";
import { flatten } from "../../i18n/testdata/flatten";
import { analyzeTimeline } from "./fights/analysis";
import { badgeLabel, labelMoments, monsterLabel, structureLabel, type Translate } from "./labels";

const translator = (tree: Parameters<typeof flatten>[0]): Translate => {
  const texts = flatten(tree);
  return (key, options = {}) => {
    const text = texts.get(key);
    if (typeof text !== "string") throw new Error(`no text for ${key}`);
    return text.replace(/\{\{(\w+)\}\}/g, (_, name: string) => String(options[name] ?? ""));
  };
};
const tEs = translator(es);
const tEn = translator(en);
const CODE = /[A-Z]{3,}_|_[A-Z]{3,}|HORDE|RIFTHERALD|constructor|__proto__/;

describe("names of the backend's codes", () => {
  it.each([
    ["DRAGON", "FIRE_DRAGON", "Dragón Infernal", "Infernal Drake"],
    ["DRAGON", "PLASMA_DRAGON", "Dragón", "Dragon"],
    ["HORDE", undefined, "Larvas del Vacío", "Void Grubs"],
    ["RIFTHERALD", "", "Heraldo de la Grieta", "Rift Herald"],
    ["BARON_NASHOR", undefined, "Barón Nashor", "Baron Nashor"],
    ["constructor", "__proto__", "Objetivo neutral", "Neutral objective"],
    [undefined, undefined, "Objetivo neutral", "Neutral objective"],
  ])("monster %s / %s", (type, subType, spanish, english) => {
    expect(monsterLabel(tEs, type, subType)).toBe(spanish);
    expect(monsterLabel(tEn, type, subType)).toBe(english);
  });

  it.each([
    [
      { buildingType: "TOWER_BUILDING", towerType: "INNER_TURRET", laneType: "MID_LANE" },
      "Torre Central · carril central",
      "Inner Tower · mid lane",
    ],
    [
      { buildingType: "TOWER_BUILDING", towerType: "OUTER_TURRET", laneType: "bot_lane" },
      "Torre Exterior · carril inferior",
      "Outer Tower · bot lane",
    ],
    [{ buildingType: "TOWER_BUILDING" }, "Torre", "Tower"],
    [
      { buildingType: "INHIBITOR_BUILDING", laneType: "TOP_LANE" },
      "Inhibidor · carril superior",
      "Inhibitor · top lane",
    ],
    [
      { buildingType: "constructor", towerType: "__proto__", laneType: "toString" },
      "Estructura",
      "Structure",
    ],
    [{}, "Estructura", "Structure"],
  ])("structure %o", (codes, spanish, english) => {
    expect(structureLabel(tEs, codes)).toBe(spanish);
    expect(structureLabel(tEn, codes)).toBe(english);
  });

  it.each([
    ["venta", "Venta"],
    ["building", "Estructura"],
    ["objective", "Objetivo"],
    ["death", "Muerte"],
    ["constructor", "Evento"],
  ])("badge %s reads %s", (label, text) => {
    expect(badgeLabel(tEs, label)).toBe(text);
  });

  it("titles and describes every key moment without a code, in both languages", () => {
    const events = [
      {
        timestamp: 1,
        event_type: "ELITE_MONSTER_KILL",
        monster_type: "HORDE",
        killer_id: 2,
        killer_team_id: 100,
      },
      {
        timestamp: 2,
        event_type: "ELITE_MONSTER_KILL",
        monster_type: "RIFTHERALD",
        killer_team_id: 200,
      },
      {
        timestamp: 3,
        event_type: "BUILDING_KILL",
        building_type: "TOWER_BUILDING",
        tower_type: "INNER_TURRET",
        lane_type: "MID_LANE",
        team_id: 200,
      },
      {
        timestamp: 4,
        event_type: "BUILDING_KILL",
        building_type: "INHIBITOR_BUILDING",
        lane_type: "BOT_LANE",
        killer_id: 7,
        team_id: 100,
      },
    ];
    const analysis = analyzeTimeline({ frames: [], events } as never);
    const spanish = labelMoments(analysis, tEs).keyMoments;
    expect(spanish.map((m) => m.title)).toEqual([
      "Larvas del Vacío",
      "Heraldo de la Grieta",
      "Torre Central · carril central",
      "Inhibidor · carril inferior",
    ]);
    expect(spanish[2].description).toBe("El equipo azul destruyó Torre Central · carril central.");
    const english = labelMoments(analysis, tEn).keyMoments;
    expect(english[1].description).toBe("The red team secured Rift Herald.");
    for (const moment of [...spanish, ...english]) {
      expect(moment.title).not.toMatch(CODE);
      expect(moment.description).not.toMatch(CODE);
    }
    // The codes themselves stay for the icons.
    expect(spanish[0].monsterType).toBe("HORDE");
  });
});
