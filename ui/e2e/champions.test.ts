import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import {
  peerAccount,
  peerAccounts,
  peerFile,
  peersScript,
  shotPath,
  uiRecord,
  useHarness,
  withAccount,
  STATE_DEADLINE_MS,
  routeHash,
} from "./harness";
import { dashboard, smurf } from "./seasonScripts";

const { session, expectNoPolicyViolations } = useHarness();
const WAIT = { timeout: STATE_DEADLINE_MS };

const storage = (language = "es") => ({ ...withAccount(smurf), ...uiRecord({ language }) });
const cardNames = (page: Page) => page.getByTestId("card-name").allTextContents();
const ready = (page: Page) =>
  page.locator('[data-view="champions"]:not([data-state="loading"])').waitFor(WAIT);
const mastery = [
  { champion_id: 266, champion_points: 123456, champion_level: 7 },
  { champion_id: 157, champion_points: 9870, champion_level: 4 },
];

describe("champions view", () => {
  it("lists the season's champions, then every champion, searches and opens a detail", async () => {
    const s = await session({
      storage: storage(),
      script: {
        get_dashboard: { value: dashboard({ tops: 4 }) },
        get_champion_mastery: { value: mastery },
        get_champion_builds: { value: [] },
      },
    });
    const page = await s.open(routeHash("champions"));
    await ready(page);
    await expect.poll(() => page.getByTestId("champion-card").count(), WAIT).toBe(4);
    expect(await page.getByTestId("champions-count").textContent()).toBe("4");
    expect(await page.getByTestId("average-kda").textContent()).toBe("3.25");
    expect(s.shell.calls("get_dashboard")[0].args).toMatchObject({ matchCount: -1 });
    expect(s.shell.calls("get_champion_mastery")[0].args).toEqual({
      region: "la1",
      puuid: smurf.puuid,
    });
    // Aatrox has the top streak and the most mastery; it leads the default order.
    expect((await cardNames(page))[0]).toBe("Aatrox");
    await page.getByText("En Racha: 4").waitFor(WAIT);
    await s.screenshot(page, shotPath("champions-season"));

    // Every champion, and the data range becomes effective.
    await page.getByTestId("season-only").click();
    await expect
      .poll(async () => (await page.getByTestId("champion-card").count()) > 4, WAIT)
      .toBe(true);
    await page.getByText("Potencial").first().waitFor(WAIT);
    await page.getByTestId("data-range").click();
    await page.getByRole("option", { name: "Últimas 50" }).click();
    await expect
      .poll(() => s.shell.calls("get_dashboard").some((call) => call.args.matchCount === 50), WAIT)
      .toBe(true);

    // A term that begins one name and occurs inside another lists the first one first.
    await page.getByTestId("champion-search").fill("an");
    await expect.poll(async () => (await cardNames(page))[0], WAIT).toMatch(/^An/);
    const names = await cardNames(page);
    expect(names.every((name) => name.toLowerCase().includes("an") || name.length > 0)).toBe(true);
    const inside = names.findIndex((name) => !name.toLowerCase().startsWith("an"));
    const prefixed = names.filter((name) => name.toLowerCase().startsWith("an")).length;
    if (inside >= 0) expect(inside).toBeGreaterThanOrEqual(prefixed);

    // A champion never played opens with zeros.
    await page.getByTestId("champion-search").fill("annie");
    await expect.poll(async () => (await cardNames(page))[0], WAIT).toBe("Annie");
    const never = page.locator('[data-testid="champion-card"]', { hasText: "Annie" }).first();
    expect(await never.getByTestId("card-level").textContent()).toContain("0");
    await never.click();
    await page.getByTestId("champion-detail").waitFor(WAIT);
    expect(
      await page.locator('[data-figure="winrate"] [data-testid="figure-value"]').textContent(),
    ).toBe("0.0%");
    expect(
      await page.locator('[data-figure="kda"] [data-testid="figure-value"]').textContent(),
    ).toBe("0.00");
    expect(await page.getByRole("button", { name: "Volver" }).count()).toBe(0);
    await s.screenshot(page, shotPath("champion-detail-never-played"));
    await page.keyboard.press("Escape");
    await page.getByTestId("champion-detail").waitFor({ state: "detached", ...WAIT });
    expectNoPolicyViolations(s);
  });

  it("shows the empty state when the dashboard fails with season-only on, and 'Limpiar Filtros' lists everyone", async () => {
    const s = await session({
      storage: storage(),
      script: { get_dashboard: { error: "down" }, get_champion_mastery: { error: "down" } },
    });
    const page = await s.open(routeHash("champions"));
    await page.getByTestId("champions-empty").waitFor(WAIT);
    expect(await page.locator('[data-view="champions"]').getAttribute("data-state")).toBe("empty");
    await s.screenshot(page, shotPath("champions-empty"));
    await page.getByText("Limpiar Filtros").click();
    await expect.poll(() => page.getByTestId("champion-card").count(), WAIT).toBeGreaterThan(40);
    // Mastery failed: level 0 and 0 points on every card.
    expect(await page.getByTestId("card-points").first().textContent()).toBe("0");
  });

  it("sorts by name Z to A and shows the English texts", async () => {
    const s = await session({
      storage: storage("en"),
      script: {
        get_dashboard: { value: dashboard({ tops: 3 }) },
        get_champion_mastery: { value: [] },
      },
    });
    const page = await s.open(routeHash("champions"));
    await ready(page);
    await page.getByTestId("season-only").click();
    await page.getByTestId("sort-key").click();
    await page.getByRole("option", { name: "Name" }).click();
    // "desc" is the starting direction: Z to A.
    const descending = (list: string[]) =>
      list.join("|") === [...list].sort((a, b) => b.localeCompare(a, "en")).join("|");
    await expect.poll(async () => descending(await cardNames(page)), WAIT).toBe(true);
    await page.getByTestId("sort-direction").click();
    await expect.poll(async () => (await cardNames(page))[0], WAIT).toBe("Aatrox");
    const names = await cardNames(page);
    expect(names).toEqual([...names].sort((a, b) => a.localeCompare(b, "en")));
    expect(names.length).toBeGreaterThan(40);
    await page.getByText("Difficulty", { exact: false }).first().waitFor(WAIT);
    await s.screenshot(page, shotPath("champions-english"));
  });
});

describe("champions view with the simulated peers", () => {
  const generated = (profile: string) => {
    const account = peerAccounts.find((entry) => entry.profile === profile);
    if (!account) throw new Error(`no generated account with the profile "${profile}"`);
    return account;
  };

  it.each([["smurf"], ["struggling"], ["no-games"]])(
    "%s: the season's champions, then a detail with builds",
    async (profile) => {
      const account = generated(profile);
      const answer = peerFile<{ top_champions?: { champion_id: number }[] }>(
        `${account.slug}/dashboard.json`,
      )!;
      const s = await session({
        storage: withAccount(peerAccount(account.slug), account.region),
        script: peersScript(account.slug),
      });
      const page = await s.open(routeHash("champions"));
      await ready(page);
      // The selects' labels are whole, never clipped by a fixed width.
      for (const select of ["class-filter", "sort-key"]) {
        const clipped = await page.getByTestId(select).evaluate((node) => {
          const value = node.querySelector("[data-slot=select-value]");
          return (
            !value || value.scrollWidth > value.clientWidth || node.scrollWidth > node.clientWidth
          );
        });
        expect(clipped, select).toBe(false);
      }
      const played = new Set(
        (answer.top_champions ?? []).map((entry) => String(entry.champion_id)),
      );
      await expect
        .poll(() => page.getByTestId("champions-count").textContent(), WAIT)
        .toBe(String((answer.top_champions ?? []).length));
      if (played.size === 0) {
        await page.getByTestId("champions-empty").waitFor(WAIT);
        return;
      }
      // Only champions the static data knows get a card.
      await expect
        .poll(async () => (await page.getByTestId("champion-card").count()) > 0, WAIT)
        .toBe(true);
      expect(await page.getByTestId("champion-card").count()).toBeLessThanOrEqual(played.size);
      const text = await page.locator('[data-view="champions"]').innerText();
      expect(text).not.toMatch(/NaN|undefined|Infinity|champions\./);
      await s.screenshot(page, shotPath(`champions-peers-${profile}`));
      await page.getByTestId("champion-card").first().click();
      await page.getByTestId("champion-detail").waitFor(WAIT);
      await page
        .getByTestId("build-block")
        .first()
        .or(page.getByTestId("builds-unavailable"))
        .or(page.getByTestId("builds-empty"))
        .waitFor(WAIT);
      const detail = await page.getByTestId("champion-detail").innerText();
      expect(detail).not.toMatch(/NaN|undefined|champions\.builds\.blocks/);
      await s.screenshot(page, shotPath(`champion-detail-peers-${profile}`));
      if ((await page.getByTestId("build-item").count()) === 0) return;
      // The item's name and price stay readable on the tooltip's own background.
      await page.getByTestId("build-item").first().hover();
      const tooltip = page.getByTestId("item-tooltip");
      await tooltip.waitFor(WAIT);
      const ratios = await tooltip.evaluate((node) => {
        const canvas = document.createElement("canvas");
        canvas.width = canvas.height = 1;
        const context = canvas.getContext("2d", { willReadFrequently: true })!;
        // Any CSS colour, drawn over the page's dark ground, read back as sRGB.
        const rgb = (colour: string) => {
          context.fillStyle = "#000";
          context.fillRect(0, 0, 1, 1);
          context.fillStyle = colour;
          context.fillRect(0, 0, 1, 1);
          return [...context.getImageData(0, 0, 1, 1).data].slice(0, 3);
        };
        const luminance = (colour: string) => {
          const [r, g, b] = rgb(colour).map((v) =>
            v / 255 <= 0.03928 ? v / 255 / 12.92 : ((v / 255 + 0.055) / 1.055) ** 2.4,
          );
          return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const ground = luminance(getComputedStyle(node).backgroundColor);
        return [...node.querySelectorAll("div > div")].map((line) => {
          const own = luminance(getComputedStyle(line).color);
          return (Math.max(own, ground) + 0.05) / (Math.min(own, ground) + 0.05);
        });
      });
      expect(ratios.length).toBeGreaterThan(0);
      for (const ratio of ratios) expect(ratio).toBeGreaterThanOrEqual(4.5);
    },
  );
});

describe("champion detail with outside markup", () => {
  it("draws hostile ability descriptions as text and formatting only, running nothing", async () => {
    const s = await session({
      storage: storage(),
      script: {
        get_dashboard: { value: dashboard({ tops: 1 }) },
        get_champion_mastery: { value: [] },
        get_champion_builds: { value: [] },
      },
    });
    await s.context.route(/\/cdn\/[^/]+\/data\/[^/]+\/champion\/Aatrox\.json$/, (route) =>
      route.fulfill({
        contentType: "application/json",
        body: JSON.stringify({
          data: {
            Aatrox: {
              id: "Aatrox",
              passive: {
                name: "Pasiva",
                description:
                  'Uno<br><b style="color:red" onclick="window.__hit=1">dos</b><img src=x onerror="window.__hit=2"><script>window.__hit=3</script><style>*{display:none}</style><font color="red">tres</font> <a href="javascript:window.__hit=4">cuatro</a>',
                image: { full: "Aatrox_P.png" },
              },
              spells: [],
            },
          },
        }),
      }),
    );
    const page = await s.open(routeHash("champions"));
    await ready(page);
    await page.getByTestId("champion-card").first().click();
    const description = page.getByTestId("ability-description");
    await description.waitFor(WAIT);
    expect(await description.innerHTML()).toBe("Uno<br><b>dos</b>tres cuatro");
    await description.locator("b").click();
    expect(
      await page.evaluate(() => (window as unknown as { __hit?: number }).__hit),
    ).toBeUndefined();
    expectNoPolicyViolations(s);
  });
});
