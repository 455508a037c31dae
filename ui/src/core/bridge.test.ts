import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { callCommand as typedCallCommand, subscribeEvent } from "./bridge";

// The bridge's transport under test with made-up command names.
const callCommand = typedCallCommand as unknown as (
  name: string,
  args?: object,
) => Promise<unknown>;

// Stands in for the shell's side of the DOM-event protocol, answering from a table.
type Call = { id: number; kind: string; name: string; args: Record<string, unknown> };
let calls: Call[] = [];
let answer: (call: Call) => unknown = () => ({ ok: true, value: null });

function onCall(event: Event) {
  const call = JSON.parse((event as CustomEvent<string>).detail) as Call;
  calls.push(call);
  const reply = JSON.stringify({ id: call.id, reply: answer(call) });
  queueMicrotask(() =>
    document.dispatchEvent(new CustomEvent("quillmere:reply", { detail: reply })),
  );
}

function push(event: string, payload: unknown) {
  const detail = JSON.stringify({ event, payload });
  document.dispatchEvent(new CustomEvent("quillmere:event", { detail }));
}

beforeEach(() => {
  calls = [];
  document.addEventListener("quillmere:call", onCall);
});
afterEach(() => document.removeEventListener("quillmere:call", onCall));

describe("callCommand", () => {
  it("resolves with the answer and rejects with the plain error text", async () => {
    answer = (call) =>
      call.name === "good"
        ? { ok: true, value: [1, "dos"] }
        : { ok: false, error: "Atajo no válido: x" };
    await expect(callCommand("good", { region: "la1" })).resolves.toEqual([1, "dos"]);
    await expect(callCommand("bad")).rejects.toBe("Atajo no válido: x");
    expect(calls[0]).toMatchObject({ kind: "command", name: "good", args: { region: "la1" } });
  });

  it("rejects arguments that cannot be written instead of leaving the call pending", async () => {
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    await expect(callCommand("echo", cyclic)).rejects.toMatch(/circular/i);
    await expect(callCommand("echo", { n: 1n })).rejects.toMatch(/bigint/i);
    expect(calls).toEqual([]);
  });

  it("matches concurrent replies to their calls", async () => {
    answer = (call) => ({ ok: true, value: call.args.n });
    const results = await Promise.all([1, 2, 3].map((n) => callCommand("echo", { n })));
    expect(results).toEqual([1, 2, 3]);
  });
});

describe("subscribeEvent", () => {
  it("listens once per name, delivers payloads and stops listening after the last unsubscribe", async () => {
    answer = () => ({ ok: true, value: null });
    const seen: unknown[] = [];
    const first = await subscribeEvent("lcu:gameflow-phase", (e) => seen.push(["a", e.payload]));
    const second = await subscribeEvent("lcu:gameflow-phase", (e) => seen.push(["b", e.payload]));
    push("lcu:gameflow-phase", "ChampSelect");
    push("overlay:edit-mode", true);
    first();
    push("lcu:gameflow-phase", "InProgress");
    second();
    push("lcu:gameflow-phase", "Lobby");
    await Promise.resolve();
    expect(seen).toEqual([
      ["a", "ChampSelect"],
      ["b", "ChampSelect"],
      ["b", "InProgress"],
    ]);
    expect(calls.map((c) => `${c.name}:${String(c.args.event)}`)).toEqual([
      "event:listen:lcu:gameflow-phase",
      "event:unlisten:lcu:gameflow-phase",
    ]);
  });

  it("rejects and keeps no handler when listening is refused", async () => {
    answer = () => ({ ok: false, error: "refused" });
    const seen: unknown[] = [];
    await expect(subscribeEvent("x:y", (e) => seen.push(e))).rejects.toBe("refused");
    push("x:y", 1);
    expect(seen).toEqual([]);
  });
});
