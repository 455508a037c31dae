// The pages' command map against the program's command table, as the fixture generator writes it
// from the real table.
import { describe, expect, it } from "vitest";
import table from "../../fixtures/peers/commands.json";
import { COMMAND_ARG_KEYS } from "./commands";

const program: Record<string, readonly string[]> = table;

describe("the pages call the program's commands with its argument keys", () => {
  it.each(Object.entries(COMMAND_ARG_KEYS))("%s", (name, keys) => {
    expect(Object.hasOwn(program, name)).toBe(true);
    expect([...keys].sort()).toEqual([...(program[name] ?? [])].sort());
  });
});
