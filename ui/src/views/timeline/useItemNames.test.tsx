import { afterEach, describe, expect, it, vi } from "vitest";
import { renderHook, waitFor } from "@testing-library/react";
import { useItemNames } from "./useItemNames";
import { itemNamesFrom } from "./itemNames";

function answerLater() {
  const pending: { url: string; resolve: (body: unknown) => void; signal?: AbortSignal }[] = [];
  vi.stubGlobal(
    "fetch",
    (url: string, init?: RequestInit) =>
      new Promise((resolve) => {
        pending.push({
          url,
          signal: init?.signal ?? undefined,
          resolve: (body) => resolve(new Response(JSON.stringify(body))),
        });
      }),
  );
  return pending;
}

afterEach(() => vi.unstubAllGlobals());

describe("item names", () => {
  it("reads integer keys only, and names that are texts", () => {
    const names = itemNamesFrom({
      data: {
        "1055": { name: "Hoja" },
        "12x": { name: "no" },
        "2003": { name: 5 },
        constructor: { name: "x" },
      },
    });
    expect([...names]).toEqual([[1055, "Hoja"]]);
    expect(itemNamesFrom({ data: [] }).size).toBe(0);
  });

  it("asks in Spanish, keeps only the newest version's answer, and drops one after unmount", async () => {
    const pending = answerLater();
    const { result, rerender, unmount } = renderHook(({ version }) => useItemNames(version), {
      initialProps: { version: "15.23.1" },
    });
    rerender({ version: "15.24.1" });
    expect(pending.map((p) => p.url)).toEqual([
      expect.stringContaining("/15.23.1/data/es_MX/item.json"),
      expect.stringContaining("/15.24.1/data/es_MX/item.json"),
    ]);
    expect(pending[0].signal?.aborted).toBe(true);
    pending[0].resolve({ data: { "1": { name: "old" } } });
    pending[1].resolve({ data: { "2": { name: "new" } } });
    await waitFor(() => expect([...result.current]).toEqual([[2, "new"]]));

    rerender({ version: "15.22.1" });
    unmount();
    expect(pending[2].signal?.aborted).toBe(true);
  });
});
