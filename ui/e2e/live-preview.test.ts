// The live view's sample screens, line by line as the sample records promise them.
import { beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import {
  settled,
  shotPath,
  uiRecord,
  useHarness,
  withAccount,
  STATE_DEADLINE_MS,
  routeHash,
} from "./harness";
import { CHAMPIONS } from "../fixtures/static-data/index.mjs";

const { session, expectNoPolicyViolations } = useHarness();

// The sample bans name four champions the shared fixture list lacks; this file's own copy of
// the list (test files do not share modules) gets them, so every ban shows its image.
beforeAll(() => {
  const extra: typeof CHAMPIONS = [
    [
      235,
      "Senna",
      "Senna",
      "Senna",
      "the Redeemer",
      "la Redentora",
      ["Marksman", "Support"],
      "Maná",
    ],
    [
      11,
      "MasterYi",
      "Master Yi",
      "Maestro Yi",
      "the Wuju Bladesman",
      "el Espadachín Wuju",
      ["Assassin"],
      "Maná",
    ],
    [35, "Shaco", "Shaco", "Shaco", "the Demon Jester", "el Bufón Demoníaco", ["Assassin"], "Maná"],
    [
      518,
      "Neeko",
      "Neeko",
      "Neeko",
      "the Curious Chameleon",
      "la Camaleona Curiosa",
      ["Mage"],
      "Maná",
    ],
  ];
  for (const entry of extra) if (!CHAMPIONS.some((c) => c[0] === entry[0])) CHAMPIONS.push(entry);
});

const texts = (page: Page, selector: string) => page.locator(selector).allInnerTexts();

async function openLive(script = {}, language = "es") {
  const s = await session({
    storage: { ...withAccount(), ...uiRecord({ language }) },
    script: { get_champ_select: { value: null }, ...script },
  });
  const page = await s.open(routeHash("live"));
  await page.locator('[data-view="live"]').waitFor();
  return { s, page };
}

describe("sample champion select", () => {
  it("shows what the sample records promise", async () => {
    const { s, page } = await openLive();
    await page.locator('[data-screen="champ-select"]').waitFor();
    expect(await page.getByTestId("phase-title").innerText()).toBe("BANS Y SELECCIÓN");
    // 28 ms left: "1s", gone a second later.
    await page.getByTestId("countdown").waitFor({ state: "detached", timeout: STATE_DEADLINE_MS });

    const own = page.getByTestId("own-bans").getByTestId("ban-slot");
    const enemy = page.getByTestId("enemy-bans").getByTestId("ban-slot");
    await expect.poll(() => own.locator("img").count(), { timeout: STATE_DEADLINE_MS }).toBe(5);
    await expect.poll(() => enemy.locator("img").count(), { timeout: STATE_DEADLINE_MS }).toBe(4);
    expect(await enemy.nth(4).innerText()).toBe("—");

    const card = page.getByTestId("local-card");
    await expect
      .poll(() => card.getByTestId("local-champion").innerText(), { timeout: STATE_DEADLINE_MS })
      .toBe("Garen");
    expect(await card.getByTestId("experience-badge").innerText()).toBe("Campeón principal");
    expect(await card.getByTestId("stat-WR").innerText()).toBe("59%");
    expect(await card.getByTestId("stat-WR").getAttribute("class")).toContain("text-success");
    expect(await card.getByTestId("stat-KDA").innerText()).toBe("2.91");
    expect(await card.getByTestId("stat-Partidas").innerText()).toBe("41");
    expect(await card.getByTestId("averages").innerText()).toMatch(
      /^5\.1 \/ 3\.4 \/ 4\.8 promedio$/,
    );
    await card.getByTestId("rune-recommendation").waitFor({ timeout: STATE_DEADLINE_MS });
    expect(await texts(page, '[data-testid="rune-tab-stats"]')).toEqual([
      "52% 42.3K",
      "51% 18.7K",
      "50% 9.1K",
      "48% 5.4K",
      "48% 3.2K",
    ]);

    const rows = async (list: string) =>
      page
        .getByTestId(list)
        .getByTestId("champion-row")
        .evaluateAll((elements) =>
          elements.map((row) => ({
            name: row.querySelector('[data-testid="row-champion"]')?.textContent ?? "",
            rate:
              row.querySelector('[data-testid="row-rate"]')?.textContent ??
              (row.textContent?.includes("Sin datos") ? "Sin datos" : ""),
            tone: row.querySelector('[data-testid="row-rate"]')?.getAttribute("data-tone") ?? "",
            tint: row.getAttribute("data-tint"),
          })),
        );
    expect(await rows("enemy-list")).toEqual([
      { name: "Darius", rate: "63%", tone: "green", tint: "green" },
      { name: "Vi", rate: "56%", tone: "green", tint: "green" },
      { name: "Zed", rate: "50%", tone: "yellow", tint: "none" },
      { name: "Caitlyn", rate: "60%", tone: "green", tint: "green" },
      { name: "Lulu", rate: "62%", tone: "green", tint: "green" },
    ]);
    expect(await rows("ally-list")).toEqual([
      { name: "Lee Sin", rate: "Sin datos", tone: "", tint: "none" },
      { name: "Yasuo", rate: "60%", tone: "green", tint: "green" },
      { name: "Jinx", rate: "56%", tone: "green", tint: "green" },
      { name: "Thresh", rate: "68%", tone: "green", tint: "green" },
    ]);

    // Every enemy's favourite is picked or banned in the sample: the suggestions are the next ones.
    const suggestions = await page
      .getByTestId("ban-suggestion")
      .evaluateAll((elements) =>
        elements.map((e) => [
          e.querySelector('[data-testid="ban-suggestion-name"]')?.textContent,
          Number(e.getAttribute("data-score")),
          e.querySelector('[data-testid="ban-suggestion-wr"]')?.textContent ?? null,
        ]),
      );
    expect(suggestions).toEqual([
      ["Janna", 58, null],
      ["Talon", 50, null],
      ["Sejuani", 36, null],
    ]);

    // The preview never asks the client for its rune pages.
    expect(s.shell.calls("get_champion_runes")).toEqual([]);
    await s.screenshot(page, shotPath("live-preview-champ-select"));
    expect(await page.locator("body").innerText()).not.toMatch(/NaN|liveGame\./);
    expectNoPolicyViolations(s);
  });

  it.each([
    ["es", /^IMPORTAR$/i, "Solo se importa en una selección de campeones real"],
    ["en", /^IMPORT$/i, "Imports only in a real champion select"],
  ])(
    "switches tabs, but never imports the made-up page into the client (%s)",
    async (language, label, tip) => {
      const { s, page } = await openLive({ import_rune_page: { value: null } }, language);
      const tabs = page.getByTestId("rune-tab");
      await expect.poll(() => tabs.count(), { timeout: STATE_DEADLINE_MS }).toBe(5);
      await tabs.nth(2).click();
      expect(await tabs.nth(2).getAttribute("aria-pressed")).toBe("true");
      const button = page.getByTestId("rune-import");
      expect(await button.isDisabled()).toBe(true);
      expect(await button.innerText()).toMatch(label);
      await page.getByTestId("rune-import-preview").hover();
      await expect
        .poll(
          () =>
            page
              .getByTestId("rune-import-tooltip")
              .first()
              .innerText()
              .catch(() => ""),
          { timeout: STATE_DEADLINE_MS },
        )
        .toBe(tip);
      await button.click({ force: true });
      await settled(page);
      expect(await button.getAttribute("data-state")).toBe("idle");
      expect(s.shell.calls("import_rune_page")).toEqual([]);
      await s.screenshot(page, shotPath(`live-preview-import-disabled-${language}`));
    },
  );
});

describe("sample game", () => {
  it("shows what the sample records promise", async () => {
    const { s, page } = await openLive();
    await page.getByRole("button", { name: "En Partida" }).click();
    await page.locator('[data-screen="live-game"]').waitFor();
    expect(await page.getByTestId("game-phase").innerText()).toBe("MID GAME");
    expect(await page.getByTestId("game-mode").innerText()).toBe("Grieta del Invocador");
    const clock = await page.getByTestId("game-clock").innerText();
    expect(clock >= "23:43" && clock < "23:50").toBe(true);
    await expect
      .poll(() => page.getByTestId("game-clock").innerText(), { timeout: STATE_DEADLINE_MS })
      .not.toBe(clock);

    const cards = (team: string) =>
      page
        .getByTestId(team)
        .getByTestId("player-card")
        .evaluateAll((elements) =>
          elements.map((card) => ({
            name:
              card.querySelector('[data-testid="player-name"]')?.textContent ??
              (card.textContent?.includes("Modo streamer") ? "streamer" : ""),
            active: card.hasAttribute("data-active"),
            tags: [...card.querySelectorAll('[data-testid="live-tag"]')].map((t) => t.textContent),
            medals: card.querySelectorAll('[data-testid="medal"], [data-testid="vision-medal"]')
              .length,
            vision: [...card.querySelectorAll('[data-testid="vision-medal"]')].map((m) =>
              m.getAttribute("data-medal"),
            ),
            respawn: card.querySelector('[data-testid="respawn"]')?.textContent ?? null,
          })),
        );
    const mine = await cards("my-team");
    const theirs = await cards("enemy-team");
    expect(mine.map((c) => c.active)).toEqual([true, false, false, false, false]);
    expect(mine.map((c) => c.tags)).toEqual([
      ["Dominando"],
      ["Mal farm", "Buena visión"],
      ["7 bajas"],
      ["Dominando"],
      ["Mal farm", "Buena visión"],
    ]);
    expect(theirs.map((c) => c.tags)).toEqual([
      ["Dominando"],
      ["Mal farm"],
      ["8 bajas"],
      [],
      ["Mal farm", "Buena visión"],
    ]);
    expect(theirs[1].name).toBe("streamer");
    expect(theirs[1].medals).toBe(0);
    expect([...mine, ...theirs].filter((_, i) => i !== 6).every((c) => c.medals > 0)).toBe(true);
    expect(mine.map((c) => c.vision)).toEqual([
      [],
      ["avg_vision"],
      ["low_vision"],
      [],
      ["high_vision"],
    ]);
    expect(mine[1].respawn).toBe("13s");
    expect(theirs[3].respawn).toBe("8s");

    const feed = page.getByTestId("feed-row");
    expect(await feed.count()).toBe(1);
    expect(await feed.getByTestId("feed-time").innerText()).toBe("23:18");
    expect(
      await feed
        .getByTestId("feed-avatar")
        .evaluateAll((a) => a.map((e) => e.getAttribute("title"))),
    ).toEqual(["Jinx", "Caitlyn", "Thresh", "LeeSin"]);
    expect(
      await page
        .getByTestId("tip")
        .evaluateAll((tips) => tips.map((t) => t.getAttribute("data-tip"))),
    ).toEqual(["phase_mid", "vision_late"]);
    await s.screenshot(page, shotPath("live-preview-game"));
    expect(await page.locator("body").innerText()).not.toMatch(/NaN|liveGame\./);
    expectNoPolicyViolations(s);
  });
});
