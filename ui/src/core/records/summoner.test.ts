import { describe, expect, it } from "vitest";
import { readChampionMastery, readSummonerRecord } from "./summoner";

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
    expect(readSummonerRecord({ puuid: "p", game_name: "Ahri", tag_line: "LAN", summoner_level: 30, region_hint: "la1" })).toEqual({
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
    ["a whole entry", [{ champion_id: 103, champion_points: 5000, champion_level: 7 }], [{ champion_id: 103, champion_points: 5000, champion_level: 7 }]],
    ["ids that name no champion", [{ champion_id: "103" }, { champion_id: Number.NaN }, { champion_id: hostile }, null, "x"], []],
    ["figures of the wrong kind", [{ champion_id: 1, champion_points: Number.POSITIVE_INFINITY, champion_level: { level: 7 } }], [{ champion_id: 1, champion_points: 0, champion_level: 0 }]],
  ])("%s", (_name, answer, expected) => expect(readChampionMastery(answer)).toEqual(expected));

  it("reads a huge answer whole", () => {
    const answer = Array.from({ length: 50_000 }, (_, i) => ({ champion_id: i, champion_points: i, champion_level: 1 }));
    expect(readChampionMastery(answer)).toHaveLength(50_000);
  });
});
