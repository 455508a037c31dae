import { afterEach, describe, expect, it, vi } from "vitest";
import { fetchDataMap, findChampionByKey, ownEntry } from "./documents";

function serve(status: number, body: string) {
  vi.stubGlobal(
    "fetch",
    vi.fn(async () => new Response(body, { status })),
  );
}
afterEach(() => vi.unstubAllGlobals());

const champions = {
  Ahri: { id: "Ahri", key: "103", name: "Ahri" },
  MonkeyKing: { id: "MonkeyKing", key: "62", name: "Wukong" },
};

describe("fetchDataMap", () => {
  it("gives the data member, where prototype names find nothing", async () => {
    serve(200, JSON.stringify({ type: "champion", version: "15.2.1", data: champions }));
    const map = await fetchDataMap<{ name: string }>(
      "https://x/champion.json",
      "Failed to fetch champions data",
    );
    expect(ownEntry(map, "Ahri")?.name).toBe("Ahri");
    expect(map["constructor"]).toBeUndefined();
    expect(ownEntry(map, "toString")).toBeUndefined();
    expect(ownEntry(map, "__proto__")).toBeUndefined();
  });

  it.each([
    ["a failed reply", 404, "{}"],
    ["a body that is not JSON", 200, "<html>"],
    ["a document without data", 200, '{"type":"champion"}'],
    ["data that is a list", 200, '{"data":[]}'],
  ])("fails with its own text on %s", async (_, status, body) => {
    serve(status, body);
    await expect(fetchDataMap("https://x/item.json", "Failed to fetch items data")).rejects.toThrow(
      "Failed to fetch items data",
    );
  });
});

describe("findChampionByKey", () => {
  it.each([
    [62, "MonkeyKing"],
    [103, "Ahri"],
    [1, undefined],
    [Number.NaN, undefined],
  ])("key %s finds %s", (key, id) => expect(findChampionByKey(champions, key)?.id).toBe(id));

  it("finds nothing without a document", () => {
    expect(findChampionByKey(undefined, 62)).toBeUndefined();
  });
});
