import { describe, expect, it } from "vitest";
import { localFileUrl, readEnvelope } from "./envelope";

describe("readEnvelope", () => {
  it.each([
    [
      { ok: true, value: { a: 1 } },
      { ok: true, value: { a: 1 } },
    ],
    [
      { ok: true, value: null },
      { ok: true, value: null },
    ],
    [{ ok: true }, { ok: true, value: null }],
    [
      { ok: false, error: "Región desconocida: xx" },
      { ok: false, error: "Región desconocida: xx" },
    ],
    [
      { ok: false, error: 3 },
      { ok: false, error: "malformed reply from the shell" },
    ],
    [null, { ok: false, error: "malformed reply from the shell" }],
    ["text", { ok: false, error: "malformed reply from the shell" }],
  ])("%j settles as %j", (envelope, expected) => {
    expect(readEnvelope(envelope)).toEqual(expected);
  });
});

describe("localFileUrl", () => {
  it("encodes the whole path as one segment", () => {
    expect(localFileUrl("/home/ana/.local/share/x y/emblem-gold.png")).toBe(
      "quillmere-file://localhost/%2Fhome%2Fana%2F.local%2Fshare%2Fx%20y%2Femblem-gold.png",
    );
  });
});
