import { describe, expect, it } from "vitest";
import { seasonLabel, seasonRange } from "./season";

const on = (iso: string) => {
  const [y, m, d] = iso.split("-").map(Number);
  return new Date(y, m - 1, d, 15, 30);
};
const ymd = (date: Date) =>
  `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, "0")}-${String(date.getDate()).padStart(2, "0")}`;

describe("seasonLabel", () => {
  it.each([
    [0, 0, undefined, "2026-01-05", "Temporada 2025 - Split 3"],
    [0, 0, undefined, "2026-01-07", "Temporada 2025 - Split 3"],
    [0, 0, undefined, "2026-01-08", "Temporada 2026 - Split 1"],
    [0, 0, undefined, "2026-04-27", "Temporada 2026 - Split 1"],
    [0, 0, undefined, "2026-04-28", "Temporada 2026 - Split 2"],
    [0, 0, undefined, "2026-08-24", "Temporada 2026 - Split 2"],
    [0, 0, undefined, "2026-08-25", "Temporada 2026 - Split 3"],
    [0, 0, undefined, "2026-12-31", "Temporada 2026 - Split 3"],
    [0, 0, " • ", "2026-05-01", "Temporada 2026 • Split 2"],
    [2025, 0, " • ", "2026-05-01", "Temporada 2025 • Actual"],
    [0, 2, undefined, "2026-05-01", "Temporada 2026 - Split 2"],
    [2025, 3, undefined, "2026-05-01", "Temporada 2025 - Split 3"],
    [2024, 1, "/", "2026-05-01", "Temporada 2024/Split 1"],
  ])("(%i, %i, %j) on %s is %j", (year, split, separator, today, expected) => {
    expect(seasonLabel(year, split, separator, on(today))).toBe(expected);
  });

  it("reads the real clock by default", () => {
    const year = new Date().getFullYear();
    expect(seasonLabel(0, 1)).toBe(`Temporada ${year} - Split 1`);
  });
});

describe("seasonRange", () => {
  it.each([
    [2025, 1, "2026-05-01", "2025-01-08", "2025-04-27"],
    [2025, 2, "2026-05-01", "2025-04-28", "2025-08-24"],
    [2025, 3, "2026-05-01", "2025-08-25", "2026-01-07"],
    [2025, 4, "2026-05-01", "2025-01-08", "2026-01-07"],
    [2025, 9, "2026-05-01", "2025-01-08", "2026-01-07"],
    [0, 2, "2026-05-01", "2026-04-28", "2026-08-24"],
    [0, 0, "2026-12-30", "2026-08-25", "2027-01-07"],
    [0, 0, "2026-08-25", "2026-08-25", "2027-01-07"],
    [0, 0, "2026-08-24", "2026-04-28", "2026-08-24"],
    [0, 0, "2026-04-28", "2026-04-28", "2026-08-24"],
    [0, 0, "2026-01-08", "2026-01-08", "2026-04-27"],
    [0, 0, "2026-01-07", "2025-08-25", "2026-01-07"],
    [0, 0, "2026-01-01", "2025-08-25", "2026-01-07"],
  ])("(%i, %i) on %s runs from %s to %s", (year, split, today, start, end) => {
    const range = seasonRange(year, split, on(today));
    expect([ymd(range.start), ymd(range.end)]).toEqual([start, end]);
  });

  it("gives local midnights", () => {
    const { start, end } = seasonRange(2026, 2);
    for (const date of [start, end]) {
      expect([
        date.getHours(),
        date.getMinutes(),
        date.getSeconds(),
        date.getMilliseconds(),
      ]).toEqual([0, 0, 0, 0]);
    }
  });
});
