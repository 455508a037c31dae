import { describe, expect, it } from "vitest";
import { opensLiveView, phaseOfAnswer } from "./navigation";

describe("phaseOfAnswer", () => {
  it.each<[string, unknown, string | null]>([
    ["no client or no select", null, null],
    ["an inactive answer", { is_active: false, is_in_game: false }, null],
    ["a select going on", { is_active: true, is_in_game: false }, "ChampSelect"],
    ["a game going on", { is_active: false, is_in_game: true }, "InProgress"],
    ["flags that are texts", { is_active: "true", is_in_game: "true" }, null],
    ["an inherited flag", Object.create({ is_active: true }), null],
    ["not an object", "ChampSelect", null],
  ])("%s", (_, answer, phase) => {
    expect(phaseOfAnswer(answer)).toBe(phase);
    // Whatever it gives opens the live view as the phase event would.
    if (phase) expect(opensLiveView(phase)).toBe(true);
  });
});
