import { beforeEach, describe, expect, it, vi } from "vitest";
import { APP_STORAGE_KEY, appDefaults, appStore, type SummonerData } from "./appStore";

const account = (puuid: string, game_name = puuid, tag_line = "LAN"): SummonerData => ({
  puuid,
  game_name,
  tag_line,
  profile_icon_id: 4568,
  summoner_level: 321,
});

const saved = () => JSON.parse(localStorage.getItem(APP_STORAGE_KEY) ?? "null");

function reset() {
  appStore.setState(appStore.getInitialState(), true);
  localStorage.clear();
}

async function restoreFrom(text: string | null) {
  reset();
  if (text !== null) localStorage.setItem(APP_STORAGE_KEY, text);
  await appStore.persist.rehydrate();
  return appStore.getState();
}

beforeEach(reset);

describe("appStore actions", () => {
  it("puts a chosen account first, once, and keeps at most five", () => {
    const { setSummoner, setSummonerData } = appStore.getState();
    for (const id of ["a", "b", "c"]) setSummonerData(account(id), "la1");
    setSummoner(account("a", "renamed"), "euw1");
    expect(appStore.getState().recentAccounts.map((r) => [r.data.puuid, r.region])).toEqual([
      ["a", "euw1"],
      ["c", "la1"],
      ["b", "la1"],
    ]);
    expect(appStore.getState().recentAccounts[0].data.game_name).toBe("renamed");
    for (const id of ["d", "e", "f"]) setSummonerData(account(id), "la1");
    expect(appStore.getState().recentAccounts.map((r) => r.data.puuid)).toEqual([
      "f",
      "e",
      "d",
      "a",
      "c",
    ]);
  });

  it("keeps two accounts with the same Riot ID in different regions", () => {
    const { setSummonerData } = appStore.getState();
    setSummonerData(account("p1", "Vantrel", "LAN"), "la1");
    setSummonerData(account("p2", "Vantrel", "LAN"), "la2");
    expect(appStore.getState().recentAccounts).toHaveLength(2);
  });

  it("does not keep an account whose name or tag is not text", () => {
    const warnings = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const bad = { ...account("a"), game_name: { first: "V" } } as unknown as SummonerData;
    appStore.getState().setSummoner(bad, "la1");
    warnings.mockRestore();
    expect(appStore.getState().summonerData).toBeNull();
    expect(saved()?.state?.summonerData ?? null).toBeNull();
  });

  it("clearSummoner forgets the choice but not the recent accounts", () => {
    const { setSummonerData, clearSummoner } = appStore.getState();
    setSummonerData(account("a"), "kr");
    clearSummoner();
    const state = appStore.getState();
    expect([state.summonerData, state.selectedRegion]).toEqual([null, null]);
    expect(state.recentAccounts).toHaveLength(1);
  });

  it("saves only the saved fields, as {state, version: 0}", () => {
    appStore.getState().setSelectedSplit(2025, 2);
    expect(saved()).toEqual({
      version: 0,
      state: {
        summonerData: null,
        selectedRegion: null,
        recentAccounts: [],
        dataDragonVersion: "14.5.1",
        selectedYear: 2025,
        selectedSplit: 2,
      },
    });
  });

  it.each([
    ["15.24.1", "15.24.1"],
    ["../evil", "14.5.1"],
    ["15.1?x=1", "14.5.1"],
    ["", "14.5.1"],
  ])("setDataDragonVersion(%j) keeps %j", (version, kept) => {
    appStore.getState().setDataDragonVersion(version);
    expect(appStore.getState().dataDragonVersion).toBe(kept);
  });
});

describe("appStore restore", () => {
  const record = (state: unknown, version: unknown = 0) => JSON.stringify({ state, version });
  const full = {
    summonerData: account("a"),
    selectedRegion: "la1",
    recentAccounts: [{ data: account("a"), region: "la1" }],
    dataDragonVersion: "15.2.1",
    selectedYear: 2025,
    selectedSplit: 3,
  };

  it("restores every saved field", async () => {
    const state = await restoreFrom(record(full));
    expect(state).toMatchObject(full);
    expect(state._hasHydrated).toBe(true);
  });

  it("keeps the default of a missing field", async () => {
    const { selectedSplit: _, ...rest } = full;
    const state = await restoreFrom(record(rest));
    expect(state).toMatchObject({ ...rest, selectedSplit: 0 });
  });

  it.each([
    ["no saved value", null],
    ["text that is not JSON", "{nope"],
    ["a foreign version", record(full, 3)],
    ["a state that is a text", record("abc")],
    ["a state that is a list", record([1, 2])],
    ["JSON null", "null"],
  ])("restores the defaults from %s", async (_, text) => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const state = await restoreFrom(text);
    errors.mockRestore();
    expect(state).toMatchObject(appDefaults);
    expect(state.summonerData).toBeNull();
    expect(state._hasHydrated).toBe(true);
  });

  it("reports a foreign version on the console", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    await restoreFrom(record(full, 1));
    expect(errors.mock.calls.flat().join(" ")).toContain("couldn't be migrated");
    errors.mockRestore();
  });

  it.each([
    [
      "a version that is no version",
      { dataDragonVersion: "14.5.1/../../x" },
      { dataDragonVersion: "14.5.1" },
    ],
    ["a split out of range", { selectedSplit: 7 }, { selectedSplit: 0 }],
    ["a year that is no integer", { selectedYear: "2025" }, { selectedYear: 0 }],
    [
      "an account without puuid",
      { summonerData: { game_name: "x" }, selectedRegion: "la1" },
      { summonerData: null, selectedRegion: null },
    ],
    [
      "an account without region",
      { summonerData: account("a"), selectedRegion: null },
      { summonerData: null },
    ],
    ["recent accounts that are no list", { recentAccounts: { 0: 1 } }, { recentAccounts: [] }],
  ])("keeps the default for %s", async (_, damaged, expected) => {
    const state = await restoreFrom(record({ ...full, ...damaged }));
    expect(state).toMatchObject(expected);
    expect(state.selectedRegion === null || state.selectedRegion === "la1").toBe(true);
  });

  it("drops damaged and repeated recent accounts and keeps five", async () => {
    const entries = [
      { data: account("a"), region: "la1" },
      { data: account("a"), region: "kr" },
      { data: { puuid: 5 }, region: "la1" },
      "constructor",
      ...["b", "c", "d", "e", "f"].map((id) => ({ data: account(id), region: "na1" })),
    ];
    const state = await restoreFrom(record({ recentAccounts: entries }));
    expect(state.recentAccounts.map((r) => r.data.puuid)).toEqual(["a", "b", "c", "d", "e"]);
  });

  // A name or tag that is not text would fail to draw on every start.
  it.each([
    ["a name that is an object", { ...account("a"), game_name: { text: "Vantrel" } }],
    ["a tag that is an object", { ...account("a"), tag_line: { toString: 1 } }],
    ["a name that is a number", { ...account("a"), game_name: 5 }],
    ["no tag", { puuid: "a", game_name: "Vantrel" }],
  ])("drops a saved account with %s, with a log line", async (_, summonerData) => {
    const warnings = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const state = await restoreFrom(
      record({ ...full, summonerData, recentAccounts: [{ data: summonerData, region: "la1" }] }),
    );
    const logged = warnings.mock.calls.flat().join(" ");
    warnings.mockRestore();
    expect(state.summonerData).toBeNull();
    expect(state.recentAccounts).toEqual([]);
    expect(logged).toContain("Dropped the saved account");
    expect(logged).toContain("Dropped a saved recent account");
  });

  it("reads inherited names as nothing", async () => {
    const state = await restoreFrom(
      '{"state":{"__proto__":{"selectedSplit":2},"constructor":1},"version":0}',
    );
    expect(state.selectedSplit).toBe(0);
    expect(Object.getPrototypeOf(state)).toBe(Object.prototype);
  });
});

describe("appStore at page start", () => {
  it("is restored when its module loads, before anything renders", async () => {
    localStorage.setItem(
      APP_STORAGE_KEY,
      JSON.stringify({ state: { selectedRegion: "kr", summonerData: account("z") }, version: 0 }),
    );
    vi.resetModules();
    const fresh = (await import("./appStore")).appStore.getState();
    expect(fresh.summonerData?.puuid).toBe("z");
    expect(fresh._hasHydrated).toBe(true);
  });
});
