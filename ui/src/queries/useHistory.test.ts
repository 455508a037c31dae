import { describe, expect, it } from "vitest";
import { readHistoryPage } from "../core/records/history";
import { nextStart } from "./useHistory";

const page = (count: number, total: unknown) => ({
  solo_matches: Array.from({ length: count }, (_, i) => ({ id: `LA1_${i}` })),
  total_solo_games: total,
});

describe("history paging", () => {
  it.each([
    ["no page yet", [], 0],
    ["23 in total, first page", [page(10, 23)], 10],
    ["23 in total, second page", [page(10, 23), page(10, 23)], 20],
    ["23 in total, third page of 3", [page(10, 23), page(10, 23), page(3, 23)], undefined],
    ["the last page's total counts", [page(10, 5), page(10, 40)], 20],
    ["a missing total ends paging", [page(10, undefined)], undefined],
    ["a total that is text ends paging", [page(10, "30")], undefined],
    ["an empty page ends paging below the total", [page(10, 23), page(0, 23)], undefined],
    ["an empty season", [page(0, 0)], undefined],
  ])("%s", (_name, pages, expected) => {
    expect(nextStart(pages.map((page) => readHistoryPage(page)!))).toBe(expected);
  });
});
