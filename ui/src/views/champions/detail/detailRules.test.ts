import { describe, expect, it } from "vitest";
import { readItemSets } from "../../../core/records/summoner";
import {
  blockTitle,
  buildsView as viewOf,
  chooseItemSet as choose,
  classLabel,
  seasonFigures,
} from "./detailRules";

// The rules take the answer as its reader leaves it.
const chooseItemSet = (answer: unknown) => choose(readItemSets(answer));
const buildsView = (answer: unknown) => viewOf(readItemSets(answer));

const set = (title: string, map: string, mode: string, blocks: unknown[] = []) => ({
  title,
  map,
  mode,
  blocks,
});
const block = (type: string, items: unknown[]) => ({ type, items });

describe("item set choice", () => {
  it.each([
    ["first set for the main map", [set("ARAM", "HA", "ARAM"), set("Main", "SR", "X")], "Main"],
    [
      "second set by mode CLASSIC",
      [set("ARAM", "HA", "ARAM"), set("Classic", "X", "CLASSIC")],
      "Classic",
    ],
    [
      "by title",
      [set("ARAM", "HA", "ARAM"), set("Summoner's Rift build", "X", "X")],
      "Summoner's Rift build",
    ],
    ["else the first set", [set("ARAM", "HA", "ARAM"), set("Other", "TT", "X")], "ARAM"],
  ])("%s", (_name, sets, title) => {
    expect(chooseItemSet(sets)?.title).toBe(title);
  });

  it("none for an empty or non-list answer", () => {
    expect(chooseItemSet([])).toBeUndefined();
    expect(chooseItemSet(null)).toBeUndefined();
    expect(chooseItemSet([null, 3])).toBeUndefined();
  });
});

describe("builds section", () => {
  it.each([
    ["no set", [], { kind: "notAvailable" }],
    ["a set without blocks", [set("Main", "SR", "CLASSIC")], { kind: "notAvailable" }],
    [
      "every block empty",
      [set("Main", "SR", "CLASSIC", [block("starting", []), block("boots", [])])],
      { kind: "noItems" },
    ],
    [
      "empty blocks skipped, ids as text or number, bad ids left out",
      [
        set("Main", "SR", "CLASSIC", [
          block("starting", [
            { id: "1055", count: 1 },
            { id: 2003, count: 2 },
          ]),
          block("x", []),
          block("core", [
            { id: "abc", count: 1 },
            { id: "3031", count: 1 },
          ]),
        ]),
      ],
      {
        kind: "blocks",
        blocks: [
          {
            type: "starting",
            items: [
              { id: 1055, count: 1 },
              { id: 2003, count: 2 },
            ],
          },
          { type: "core", items: [{ id: 3031, count: 1 }] },
        ],
      },
    ],
  ])("%s", (_name, sets, expected) => {
    expect(buildsView(sets)).toEqual(expected);
  });
});

describe("block titles and class labels", () => {
  const translate = (key: string) => `<${key}>`;
  it.each([
    ["Situational", "<champions.builds.blocks.situational>"],
    ["STARTING", "<champions.builds.blocks.starting>"],
    ["Objetos iniciales", "Objetos iniciales"],
    ["__proto__", "__proto__"],
    ["constructor", "constructor"],
    ["", ""],
  ])("%s → %s", (type, title) => {
    expect(blockTitle(type, translate)).toBe(title);
  });

  it.each([
    ["Mage", "<champions.filters.roles.Mage>"],
    ["Wizard", "Wizard"],
    ["__proto__", "__proto__"],
  ])("class %s → %s", (tag, label) => {
    expect(classLabel(tag, translate)).toBe(label);
  });
});

describe("season figures", () => {
  it.each([
    [
      "a champion never played",
      { champion_id: 1, games_played: 0, wins: 0, win_rate: 0, kills: 0, deaths: 0, assists: 0 },
      { winRate: "0.0%", record: "0W - 0L", kda: "0.00", line: "0.0 / 0.0 / 0.0", games: "0" },
    ],
    [
      "a played champion",
      { games_played: 12, wins: 7, win_rate: 58.333, kills: 6.25, deaths: 4, assists: 7.5 },
      { winRate: "58.3%", record: "7W - 5L", kda: "3.44", line: "6.3 / 4.0 / 7.5", games: "12" },
    ],
    [
      "deaths 0 divide by one",
      { games_played: 1, wins: 1, win_rate: 100, kills: 3, deaths: 0, assists: 2 },
      { kda: "5.00" },
    ],
    ["no record at all", null, { winRate: "0.0%", record: "0W - 0L", kda: "0.00", games: "0" }],
    [
      "non-numbers",
      { games_played: "5", wins: Number.NaN, win_rate: Infinity },
      { winRate: "0.0%", record: "0W - 0L", games: "0" },
    ],
    [
      "counts that overflow once summed",
      { games_played: 1, kills: 1e308, deaths: 1, assists: 1e308 },
      { kda: "—" },
    ],
  ])("%s", (_name, record, expected) => {
    expect(seasonFigures(record)).toMatchObject(expected);
  });
});
