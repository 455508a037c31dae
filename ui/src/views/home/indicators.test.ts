import { describe, expect, it } from "vitest";
import { indicatorCards, tierLabel } from "./indicators";

const summary = {
  overall_win_rate: 48,
  avg_kda: 3.456,
  avg_cs_per_min: 6.04,
  combat_rating: 79.9,
  benchmarks: { kda: 3, cs: 7.5, vision: 40, objectives: 50, gold: 25, pressure: 60 },
};

describe("indicator cards", () => {
  it("builds win rate, KDA, CS and combat in order", () => {
    const cards = indicatorCards(summary, { win_rate: 47.61 });
    expect(
      cards.map((card) => [card.theme, card.value, card.trend, card.trendUp, card.interactive]),
    ).toEqual([
      ["winrate", "47.6%", "-1.5%", false, false],
      ["kda", "3.46", "+0.5", true, false],
      ["cs", "6.0", "-1.5", false, false],
      ["combat", "A", "Score: 80", true, true],
    ]);
    expect(cards[0].bar).toBe(48);
    expect(cards[1].bar).toBe(100);
    expect(cards[2].bar).toBeCloseTo(80, 9);
  });

  it("'—' without a solo league, and finite bars with a 0 benchmark", () => {
    const cards = indicatorCards(
      { ...summary, overall_win_rate: 50, benchmarks: { kda: 0, cs: 0 } },
      undefined,
    );
    expect(cards[0]).toMatchObject({ value: "—", trend: "+1.1%", trendUp: true });
    for (const card of cards) expect(Number.isFinite(card.bar)).toBe(true);
  });

  it.each([
    [80, "A+"],
    [79.9, "A"],
    [59.9, "C"],
  ])("combat %s is graded %s", (rating, grade) => {
    expect(indicatorCards({ ...summary, combat_rating: rating }, null)[3].value).toBe(grade);
  });

  it("none without a summary", () => {
    expect(indicatorCards(null, null)).toEqual([]);
  });
});

describe("tier label", () => {
  it.each([
    ["GOLD", "Gold"],
    ["grandmaster", "Grandmaster"],
    ["", "Referencia"],
    [undefined, "Referencia"],
  ])("%s → %s", (tier, label) => {
    expect(tierLabel(tier, "Referencia")).toBe(label);
  });
});
