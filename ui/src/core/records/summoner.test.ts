import { describe, expect, it } from "vitest";
import { readSummonerRecord } from "./summoner";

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
