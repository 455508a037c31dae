import { describe, expect, it } from "vitest";
import { singleFlight } from "./useChampSelect";

function deferredCalls() {
  const pending: { resolve: (value: number) => void; reject: (error: string) => void }[] = [];
  let count = 0;
  const call = () =>
    new Promise<number>((resolve, reject) => {
      count += 1;
      pending.push({ resolve, reject });
    });
  return { call, pending, calls: () => count };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("singleFlight", () => {
  it("runs one call and queues one more behind it for any burst", async () => {
    const backend = deferredCalls();
    const ask = singleFlight(backend.call);
    const first = ask();
    const burst = Array.from({ length: 18 }, () => ask());
    expect(backend.calls()).toBe(1);
    expect(new Set(burst).size).toBe(1);
    backend.pending[0].resolve(1);
    await expect(first).resolves.toBe(1);
    await flush();
    expect(backend.calls()).toBe(2);
    backend.pending[1].resolve(2);
    await expect(burst[0]).resolves.toBe(2);
  });

  it("starts the queued call after a failed one, and runs anew once idle", async () => {
    const backend = deferredCalls();
    const ask = singleFlight(backend.call);
    const first = ask();
    const queued = ask();
    backend.pending[0].reject("Cliente de League no detectado");
    await expect(first).rejects.toBe("Cliente de League no detectado");
    await flush();
    backend.pending[1].resolve(5);
    await expect(queued).resolves.toBe(5);
    const later = ask();
    expect(backend.calls()).toBe(3);
    backend.pending[2].resolve(6);
    await expect(later).resolves.toBe(6);
  });
});
