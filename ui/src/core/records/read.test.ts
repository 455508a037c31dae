import { describe, expect, it } from "vitest";
import { finite, isRecord, list, member, text, textOrNumber } from "./read";

// Shapes a malformed answer can take where a text or a number is expected.
const hostile = JSON.parse('{"toString":1}');

describe("outside-data readers", () => {
  it.each<[string, unknown, boolean]>([
    ["an object", { a: 1 }, true],
    ["an object named like a prototype member", hostile, true],
    ["null", null, false],
    ["a list", [1], false],
    ["a text", "x", false],
  ])("isRecord: %s", (_, value, expected) => expect(isRecord(value)).toBe(expected));

  it.each<[string, unknown, string, unknown]>([
    ["an own member", { a: 1 }, "a", 1],
    ["an inherited member", {}, "constructor", undefined],
    ["a member named __proto__", JSON.parse('{"__proto__":2}'), "__proto__", 2],
    ["a list's length", [1, 2], "length", undefined],
    ["no record", "text", "length", undefined],
  ])("member: %s", (_, record, key, expected) => expect(member(record, key)).toBe(expected));

  it.each<[unknown, number]>([
    [3.5, 3.5],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
    ["7", 0],
    [null, 0],
    [hostile, 0],
  ])("finite(%o) is %d", (value, expected) => expect(finite(value)).toBe(expected));

  it("finite and text take another fallback", () => {
    expect(finite(undefined, -1)).toBe(-1);
    expect(text(undefined, "—")).toBe("—");
  });

  it.each<[unknown, string, string]>([
    ["Ahri", "Ahri", "Ahri"],
    [42, "", "42"],
    [true, "", "true"],
    [null, "", ""],
    [undefined, "", ""],
    [hostile, "", ""],
    [["a", "b"], "", ""],
  ])("text(%o) and textOrNumber", (value, asText, asTextOrNumber) => {
    expect(text(value)).toBe(asText);
    expect(textOrNumber(value)).toBe(asTextOrNumber);
  });

  it.each<[unknown, unknown[]]>([
    [
      [1, "a"],
      [1, "a"],
    ],
    [{ 0: "a", length: 1 }, []],
    ["ab", []],
    [null, []],
  ])("list(%o)", (value, expected) => expect(list(value)).toEqual(expected));
});
