import { describe, expect, it } from "vitest";
import { readChampionMastery, readItemSets, readSummonerRecord } from "./summoner";

describe("readSummonerRecord", () => {
  it.each<[string, unknown]>([
    ["null (nobody has that Riot ID)", null],
    ["no puuid", { game_name: "Ahri", tag_line: "LAN" }],
    ["a puuid of another kind", { puuid: 7 }],
    ["a list", [{ puuid: "p" }]],
  ])("%s is no account", (_, answer) => expect(readSummonerRecord(answer)).toBeNull());

  it.each<[string, unknown]>([
    ["an object", { first: "Ahri" }],
    ["an object named like a prototype member", JSON.parse('{"toString":1}')],
    ["a number", 5],
    ["missing", undefined],
  ])("a name or tag that is %s makes the answer a failure", (_, name) => {
    expect(() => readSummonerRecord({ puuid: "p", game_name: name, tag_line: "LAN" })).toThrow();
    expect(() => readSummonerRecord({ puuid: "p", game_name: "Ahri", tag_line: name })).toThrow();
  });

  it("keeps the rest of the record", () =>
    expect(
      readSummonerRecord({
        puuid: "p",
        game_name: "Ahri",
        tag_line: "LAN",
        summoner_level: 30,
        region_hint: "la1",
      }),
    ).toEqual({
      puuid: "p",
      game_name: "Ahri",
      tag_line: "LAN",
      profile_icon_id: 0,
      summoner_level: 30,
      region_hint: "la1",
    }));
});

describe("readChampionMastery", () => {
  const hostile = JSON.parse('{"toString":1}');
  it.each<[string, unknown, unknown[]]>([
    ["no list", { 0: { champion_id: 1 } }, []],
    ["null", null, []],
    [
      "a whole entry",
      [{ champion_id: 103, champion_points: 5000, champion_level: 7 }],
      [{ champion_id: 103, champion_points: 5000, champion_level: 7 }],
    ],
    [
      "ids that name no champion",
      [{ champion_id: "103" }, { champion_id: Number.NaN }, { champion_id: hostile }, null, "x"],
      [],
    ],
    [
      "figures of the wrong kind",
      [{ champion_id: 1, champion_points: Number.POSITIVE_INFINITY, champion_level: { level: 7 } }],
      [{ champion_id: 1, champion_points: 0, champion_level: 0 }],
    ],
  ])("%s", (_name, answer, expected) => expect(readChampionMastery(answer)).toEqual(expected));

  it("reads a huge answer whole", () => {
    const answer = Array.from({ length: 50_000 }, (_, i) => ({
      champion_id: i,
      champion_points: i,
      champion_level: 1,
    }));
    expect(readChampionMastery(answer)).toHaveLength(50_000);
  });
});

describe("readItemSets", () => {
  const hostile = JSON.parse('{"toString":1}');
  it.each<[string, unknown, unknown[]]>([
    ["no list", { 0: {} }, []],
    ["sets that are no records", [null, "set", 3, [1]], []],
    [
      "texts of the wrong kind",
      [{ title: hostile, map: { id: "SR" }, mode: 1 }],
      [{ title: "", map: "", mode: "", blocks: [] }],
    ],
    [
      "blocks and items of the wrong kind",
      [
        {
          title: "Main",
          blocks: [
            null,
            { type: hostile, items: { 0: 1 } },
            {
              type: "core",
              items: [
                { id: "3031", count: Number.NaN },
                { id: -1 },
                { id: 1.5 },
                { id: "1e3" },
                { id: Number.POSITIVE_INFINITY },
                { id: hostile },
                { id: 2003, count: 2 },
              ],
            },
          ],
        },
      ],
      [
        {
          title: "Main",
          map: "",
          mode: "",
          blocks: [
            { type: "", items: [] },
            { type: "", items: [] },
            {
              type: "core",
              items: [
                { id: 3031, count: 0 },
                { id: 2003, count: 2 },
              ],
            },
          ],
        },
      ],
    ],
  ])("%s", (_name, answer, expected) => expect(readItemSets(answer)).toEqual(expected));

  it("reads a huge answer whole", () => {
    const items = Array.from({ length: 50_000 }, (_, i) => ({ id: i, count: 1 }));
    expect(
      readItemSets([{ title: "Main", blocks: [{ type: "core", items }] }])[0].blocks[0].items,
    ).toHaveLength(50_000);
  });
});
