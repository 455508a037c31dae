// The live view over real answers: the champion select, the rune import, the game, the events
// that refresh it and its empty and failed states.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import {
  leaveSample,
  shotPath,
  useHarness,
  withAccount,
  type Session,
  STATE_DEADLINE_MS,
  routeHash,
} from "./harness";

const { session, expectNoPolicyViolations } = useHarness();

const DEADLINE = STATE_DEADLINE_MS;

const analysis = (over: Record<string, unknown>) => ({
  summoner_id: "",
  puuid: "",
  game_name: "",
  tag_line: "",
  assigned_position: "",
  champion_id: 0,
  top_champions: [],
  tags: [],
  is_local_player: false,
  matchup_history: [],
  synergy_history: [],
  current_champ_stats: null,
  ...over,
});

const local = analysis({
  summoner_id: "1",
  puuid: "me",
  game_name: "Vantrel",
  tag_line: "LAN",
  assigned_position: "middle",
  champion_id: 103,
  is_local_player: true,
  current_champ_stats: { games: 31, wins: 19, avg_kills: 6.3, avg_deaths: 4.8, avg_assists: 7.1 },
  matchup_history: [{ champion_name: "Darius", wins: 3, games: 5 }],
  synergy_history: [{ champion_name: "Aatrox", wins: 4, games: 5 }],
});

// Bans with repeated ids, hidden enemies (no names, no ids) and a phase no table knows.
const champSelect = (over: Record<string, unknown> = {}) => ({
  is_active: true,
  is_in_game: false,
  phase: "BAN_PICK",
  time_left: 30000,
  my_team: [
    analysis({ summoner_id: "2", game_name: "Ally", tag_line: "LAN", champion_id: 266 }),
    local,
    analysis({ summoner_id: "3", game_name: "Ally2", tag_line: "LAN", champion_id: 64 }),
  ],
  their_team: [
    analysis({
      game_name: "Foe",
      tag_line: "X",
      champion_id: 122,
      top_champions: [{ champion_id: 122, champion_name: "Darius", games_played: 24 }],
    }),
    analysis({ champion_id: 62 }),
    analysis({ champion_id: 9999 }),
  ],
  my_bans: [157, 157, 0, 200],
  their_bans: [67, 67],
  ...over,
});

const CLIENT_PAGES = [
  {
    id: 1,
    name: "Fixed",
    isEditable: false,
    primaryStyleId: 8000,
    subStyleId: 8100,
    selectedPerkIds: [8010, 9111, 9104, 8014, 8139, 8135, 5008, 5008, 5011],
  },
  {
    id: 7,
    name: "Mid — Electrocute",
    isEditable: true,
    primaryStyleId: 8100,
    subStyleId: 8300,
    selectedPerkIds: [8112, 8139, 8140, 8135, 8226, 8210, 5008, 5008, 5011],
  },
  {
    id: 9,
    name: "Quillmere — Ahri",
    isEditable: true,
    primaryStyleId: 8000,
    subStyleId: 8100,
    selectedPerkIds: [8010, 9111, 9104, 8014, 8139, 8135, 5008, 5008, 5011],
  },
];

async function openReal(s: Session) {
  const page = await s.open(routeHash("live"));
  await page.locator('[data-view="live"]').waitFor();
  await leaveSample(page);
  return page;
}

// The local player's champion as the view shows it, or "" while it shows none.
const localChampion = (page: Page) =>
  page
    .getByTestId("local-champion")
    .innerText()
    .catch(() => "");

const listening = (page: Page, event: string) =>
  expect
    .poll(
      () =>
        page.evaluate(
          (e) =>
            (
              window as never as { __fakeShell: { isListening(e: string): boolean } }
            ).__fakeShell.isListening(e),
          event,
        ),
      { timeout: DEADLINE },
    )
    .toBe(true);

describe("live champion select", () => {
  it("shows the players, hidden enemies, repeated bans and unknown texts as text", async () => {
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: { value: champSelect({ phase: "__proto__" }) },
        get_in_game_data: { error: "Partida no activa" },
        get_champion_runes: { value: CLIENT_PAGES },
      },
    });
    const page = await openReal(s);
    await page.locator('[data-screen="champ-select"]').waitFor({ timeout: DEADLINE });
    expect(await page.getByTestId("phase-title").innerText()).toBe("__PROTO__");
    expect(await page.getByTestId("preview-switch").count()).toBe(0);
    expect(await page.getByTestId("countdown").innerText()).toMatch(/^(30|29|28)s$/);
    const own = page.getByTestId("own-bans").getByTestId("ban-slot");
    expect(await own.evaluateAll((e) => e.map((s) => s.getAttribute("data-id")))).toEqual([
      "157",
      "157",
      "0",
      "200",
      "0",
    ]);
    expect(await page.getByTestId("enemy-bans").getByTestId("ban-slot").allInnerTexts()).toEqual([
      "",
      "",
      "—",
      "—",
      "—",
    ]);

    const card = page.getByTestId("local-card");
    await expect
      .poll(() => card.getByTestId("local-champion").innerText(), { timeout: DEADLINE })
      .toBe("Ahri");
    expect(await card.getByTestId("experience-badge").innerText()).toBe("Campeón principal");
    expect(await card.getByTestId("stat-WR").innerText()).toBe("61%");
    expect(await card.getByTestId("stat-KDA").innerText()).toBe("2.79");
    expect(await card.getByTestId("local-riot-id").innerText()).toBe("Vantrel#LAN");

    const enemyRows = page.getByTestId("enemy-list").getByTestId("champion-row");
    expect(await enemyRows.count()).toBe(5);
    expect(await enemyRows.getByTestId("row-champion").allInnerTexts()).toEqual([
      "Darius",
      "Wukong",
      "#9999",
    ]);
    expect(await enemyRows.nth(0).getAttribute("data-tint")).toBe("green");
    expect(await page.getByTestId("enemy-list").locator("[data-empty]").count()).toBe(2);
    const allyRows = page.getByTestId("ally-list").getByTestId("champion-row");
    expect(await allyRows.count()).toBe(4);
    expect(await allyRows.getByTestId("row-champion").allInnerTexts()).toEqual([
      "Aatrox",
      "Lee Sin",
    ]);

    // Rune pages of the client: the editable ones, and the import replaces the page written before.
    await expect.poll(() => page.getByTestId("rune-tab").count(), { timeout: DEADLINE }).toBe(2);
    expect(await page.getByTestId("rune-import").getAttribute("data-target")).toBe(
      "Quillmere — Ahri",
    );
    expect(s.shell.calls("get_champion_runes")[0].args).toEqual({
      championId: 103,
      position: "middle",
    });

    const duplicateKeys = s.consoleMessages.filter((m) => /same key|unique "key"/i.test(m.text));
    expect(duplicateKeys).toEqual([]);
    await s.screenshot(page, shotPath("live-champ-select"));
    expect(await page.locator("body").innerText()).not.toMatch(/NaN|liveGame\./);
    expectNoPolicyViolations(s);
  });

  it("imports over the named page, says which in its tooltip and reads the pages again", async () => {
    let pages = CLIENT_PAGES.filter((page) => page.id !== 9);
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: { value: champSelect() },
        get_in_game_data: { error: "Partida no activa" },
        get_champion_runes: () => ({ value: pages }),
        import_rune_page: (args) => {
          pages = pages.map((page) =>
            page.id === args.pageId ? { ...page, name: String(args.name) } : page,
          );
          return { value: null };
        },
      },
    });
    const page = await openReal(s);
    const button = page.getByTestId("rune-import");
    await expect
      .poll(() => button.getAttribute("data-target"), { timeout: DEADLINE })
      .toBe("Mid — Electrocute");
    await button.hover();
    await expect
      .poll(() => page.getByTestId("rune-import-tooltip").first().innerText(), {
        timeout: DEADLINE,
      })
      .toContain("Mid — Electrocute");
    await button.click();
    await expect
      .poll(() => button.getAttribute("data-state"), { timeout: DEADLINE })
      .toBe("success");
    expect(s.shell.calls("import_rune_page")[0].args).toMatchObject({
      name: "Quillmere — Ahri",
      pageId: 7,
      primaryStyleId: 8100,
    });
    // Read again at once, so the next import names the page just written.
    await expect
      .poll(() => button.getAttribute("data-target"), { timeout: DEADLINE })
      .toBe("Quillmere — Ahri");
    expect(s.shell.calls("get_champion_runes").length).toBeGreaterThanOrEqual(2);
  });

  it("shows the error for 2.5 s after a refused import", async () => {
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: { value: champSelect() },
        get_in_game_data: { error: "Partida no activa" },
        get_champion_runes: { value: CLIENT_PAGES },
        import_rune_page: { error: "No hay páginas de runas editables" },
      },
    });
    const page = await openReal(s);
    const button = page.getByTestId("rune-import");
    await button.waitFor({ timeout: DEADLINE });
    await button.click();
    await expect.poll(() => button.getAttribute("data-state"), { timeout: DEADLINE }).toBe("error");
    expect(await button.innerText()).toMatch(/error/i);
    await button.click({ force: true });
    await expect.poll(() => button.getAttribute("data-state"), { timeout: DEADLINE }).toBe("idle");
    expect(s.shell.calls("import_rune_page")).toHaveLength(1);
  });

  it("shows no runes when the client's pages cannot be read", async () => {
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: { value: champSelect() },
        get_in_game_data: { error: "Partida no activa" },
        get_champion_runes: {
          error: "Cliente de League no detectado. Abre el cliente de League of Legends.",
        },
      },
    });
    const page = await openReal(s);
    await page.getByText("Runas no disponibles").waitFor({ timeout: DEADLINE });
    expect(s.shell.calls("get_champion_runes")).toHaveLength(2);
    expect(s.consoleMessages.some((m) => m.text.startsWith("[RuneRecommendation] error:"))).toBe(
      true,
    );
  });

  it("asks again on events, without piling calls up during a burst", async () => {
    // The fake backend takes 400 ms per answer and counts the calls running at once. During the
    // burst it holds its answers until the burst is over, so the burst fits in one call however
    // slowly the machine delivers the events.
    let running = 0;
    let mostAtOnce = 0;
    let burst: Promise<void> | undefined;
    let burstOver = () => {};
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: async () => {
          running += 1;
          mostAtOnce = Math.max(mostAtOnce, running);
          await new Promise((resolve) => setTimeout(resolve, 400));
          if (burst) await burst;
          running -= 1;
          return { value: champSelect() };
        },
        get_in_game_data: { error: "Partida no activa" },
        get_champion_runes: { value: [] },
      },
    });
    const page = await openReal(s);
    await page.locator('[data-screen="champ-select"]').waitFor({ timeout: DEADLINE });
    await listening(page, "lcu:champ-select-session");
    const calls = () => s.shell.calls("get_champ_select").length;
    const before = calls();
    burst = new Promise((resolve) => (burstOver = resolve));
    for (let i = 0; i < 30; i++) await s.shell.emit("lcu:champ-select-session", { i });
    burst = undefined;
    burstOver();
    // The call running during the burst, and the one queued behind it, both finish.
    await expect
      .poll(() => calls() - before >= 2 && running === 0, { timeout: DEADLINE })
      .toBe(true);
    expect(mostAtOnce).toBe(1);
    expect(calls() - before).toBeLessThanOrEqual(3); // the burst's two, and a regular poll at most

    const beforeReconnect = calls();
    await s.shell.emit("lcu:gameflow-phase", "Reconnect");
    await s.shell.emit("lcu:gameflow-phase", "constructor");
    await s.shell.emit("lcu:gameflow-phase", "Lobby");
    await expect
      .poll(() => calls() - beforeReconnect, { timeout: DEADLINE })
      .toBeGreaterThanOrEqual(1);
    expectNoPolicyViolations(s);
  });

  it("asks three times within 3.5 s when the champion select ends", async () => {
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: { value: champSelect() },
        get_in_game_data: { error: "Partida no activa" },
        get_champion_runes: { value: [] },
      },
    });
    const page = await openReal(s);
    await page.locator('[data-screen="champ-select"]').waitFor({ timeout: DEADLINE });
    await listening(page, "lcu:champ-select-ended");
    const start = Date.now();
    const before = s.shell.calls("get_champ_select").length;
    await s.shell.emit("lcu:champ-select-ended");
    await expect
      .poll(() => s.shell.calls("get_champ_select").length - before, { timeout: DEADLINE })
      .toBeGreaterThanOrEqual(3);
    // The three are the event's own (the 5-s poll may add one more).
    expect(Date.now() - start).toBeGreaterThanOrEqual(3000);
  });
});

describe("waiting and empty states", () => {
  it.each([
    [
      "the client is not running",
      { error: "Cliente de League no detectado. Abre el cliente de League of Legends." },
      "Cliente de League no detectado",
    ],
    [
      "the client answered no champion select",
      { value: null },
      "Entra en una selección de campeones",
    ],
    [
      "the connection text in lower case",
      { error: "Error conectando al cliente de League: refused" },
      "Entra en una selección de campeones",
    ],
  ])("waits when %s", async (_, reply, text) => {
    const s = await session({
      storage: withAccount(),
      script: { get_champ_select: reply, get_in_game_data: { error: "no" } },
    });
    const page = await openReal(s);
    await expect
      .poll(
        () =>
          page
            .getByTestId("waiting-description")
            .innerText()
            .catch(() => ""),
        { timeout: STATE_DEADLINE_MS },
      )
      .toContain(text);
    expect(await page.getByTestId("preview-switch").count()).toBe(1);
    expect(await page.getByText("Comprobando cada 10 segundos").count()).toBe(1);
  });

  it("shows the no-summoner screen without calling anything", async () => {
    const s = await session({});
    const page = await s.open(routeHash("live"));
    await page.locator('[data-view="live"]').waitFor({ state: "attached", timeout: DEADLINE });
    // Without an account the onboarding screen covers the view; the view itself still decides.
    await page.evaluate(() => {
      const button = [...document.querySelectorAll("button")].find((b) => b.textContent === "Real");
      button?.click();
    });
    await page
      .locator('[data-screen="no-summoner"]')
      .waitFor({ state: "attached", timeout: DEADLINE });
    expect(s.shell.calls("get_champ_select")).toEqual([]);
    expect(s.shell.calls("get_in_game_data")).toEqual([]);
  });
});

describe("automatic navigation", () => {
  // A client whose champion select begins and ends when the flow says.
  async function sessionWithSelect() {
    let selecting = false;
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: () => ({ value: selecting ? champSelect() : null }),
        get_in_game_data: { error: "no" },
        get_champion_runes: { value: [] },
      },
    });
    const select = (on: boolean) => {
      selecting = on;
    };
    return { s, select };
  }

  it("shows the real champion select when the program opens the view by itself", async () => {
    const { s, select } = await sessionWithSelect();
    const page = await s.open(routeHash("history"));
    await listening(page, "lcu:gameflow-phase");
    select(true);
    await s.shell.emit("lcu:gameflow-phase", "ChampSelect");
    await page.locator('[data-view="live"]').waitFor({ timeout: DEADLINE });
    await expect.poll(() => localChampion(page), { timeout: DEADLINE }).toBe("Ahri");

    // Opened by hand while the select goes on, the view shows it too, not its sample.
    await page.evaluate((hash) => (location.hash = hash), routeHash("home"));
    await page.evaluate((hash) => (location.hash = hash), routeHash("live"));
    await expect.poll(() => localChampion(page), { timeout: DEADLINE }).toBe("Ahri");
    expect(await page.getByTestId("preview-switch").count()).toBe(0);

    // With no match on, a view opened by hand shows its sample until a phase brings the real data.
    select(false);
    await page.evaluate((hash) => (location.hash = hash), routeHash("home"));
    await page.evaluate((hash) => (location.hash = hash), routeHash("live"));
    await expect.poll(() => localChampion(page), { timeout: DEADLINE }).toBe("Garen");
    select(true);
    await s.shell.emit("lcu:gameflow-phase", "InProgress");
    await expect.poll(() => localChampion(page), { timeout: DEADLINE }).toBe("Ahri");
  });

  it.each([
    ["a champion select", champSelect(), "champ_select"],
    [
      "a game",
      { ...champSelect(), is_active: false, is_in_game: true, my_team: [], their_team: [] },
      "in_game",
    ],
  ])(
    "opens the live view at start when the program starts during %s",
    async (_, answer, screen) => {
      const s = await session({
        storage: withAccount(),
        script: {
          get_champ_select: { value: answer },
          get_in_game_data: { error: "no" },
          get_champion_runes: { value: [] },
        },
      });
      // No phase event comes: the phase began before the page listened.
      const page = await s.open(routeHash("history"));
      await page
        .locator(`[data-view="live"][data-screen-name="${screen}"]`)
        .waitFor({ timeout: DEADLINE });
      expect(s.shell.calls("get_champ_select")[0].args).toEqual({ region: "la1" });
    },
  );

  it("reads the phase again when the client's event socket connects", async () => {
    const { s, select } = await sessionWithSelect();
    const page = await s.open(routeHash("history"));
    await page.locator('[data-view="history"]').waitFor({ timeout: DEADLINE });
    await listening(page, "lcu:connection");
    await s.shell.waitForCall("get_champ_select", 1, DEADLINE);
    // The client restarts straight into a champion select: only the connection is heard of.
    select(true);
    await s.shell.emit("lcu:connection", "connected");
    await page
      .locator('[data-view="live"][data-screen-name="champ_select"]')
      .waitFor({ timeout: DEADLINE });
    expect(await page.getByTestId("local-riot-id").innerText()).toBe("Vantrel#LAN");
  });
});

describe("a client that goes away during champion select", () => {
  it.each([
    ["its event socket says so", true],
    ["only the next poll fails", false],
  ])("stops the select when %s", async (_, socketSays) => {
    let gone = false;
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: () =>
          gone
            ? { error: "Error conectando al cliente de League: Connection refused" }
            : { value: champSelect() },
        get_in_game_data: { error: "Partida no activa" },
        get_champion_runes: { value: [] },
      },
    });
    const page = await openReal(s);
    await page.locator('[data-screen="champ-select"]').waitFor({ timeout: DEADLINE });
    await listening(page, "lcu:connection");
    gone = true;
    if (socketSays) await s.shell.emit("lcu:connection", "disconnected");
    // Within one refresh, not after the retries: the countdown of a dead select is gone.
    await page.locator('[data-screen="waiting"]').waitFor({ timeout: DEADLINE });
    expect(await page.getByTestId("countdown").count()).toBe(0);
    const description = await page.getByTestId("waiting-description").innerText();
    if (socketSays)
      expect(description).toBe(
        "Cliente de League no detectado. Abre el cliente de League of Legends.",
      );
    else expect(description).toContain("Entra en una selección de campeones");
    await s.screenshot(page, shotPath(`live-client-gone-${socketSays ? "socket" : "poll"}`));

    // The client comes back into the select.
    gone = false;
    await s.shell.emit("lcu:connection", "connected");
    await page.locator('[data-screen="champ-select"]').waitFor({ timeout: DEADLINE });
  });
});

describe("failed analyses", () => {
  it("say the analysis is unavailable instead of showing no history", async () => {
    const failedLocal = {
      ...local,
      current_champ_stats: null,
      matchup_history: [],
      synergy_history: [],
      failed: true,
    };
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: {
          value: champSelect({
            my_team: [analysis({ summoner_id: "2", champion_id: 266 }), failedLocal],
            their_team: [
              analysis({ champion_id: 122, failed: true }),
              analysis({ champion_id: 62 }),
            ],
          }),
        },
        get_in_game_data: { error: "Partida no activa" },
        get_champion_runes: { value: [] },
      },
    });
    const page = await openReal(s);
    const card = page.getByTestId("local-card");
    await expect
      .poll(
        () =>
          card
            .getByTestId("analysis-unavailable")
            .innerText()
            .catch(() => ""),
        { timeout: DEADLINE },
      )
      .toBe("Análisis no disponible");
    expect(await card.innerText()).not.toContain("Sin historial");
    // The local player's records are unknown: no row says "Sin datos".
    for (const list of ["enemy-list", "ally-list"]) {
      const filled = page
        .getByTestId(list)
        .locator('[data-testid="champion-row"]:not([data-empty])');
      expect(await filled.getByTestId("row-history-unavailable").count()).toBe(
        await filled.count(),
      );
      expect(await page.getByTestId(list).innerText()).not.toContain("Sin datos");
    }
    await s.screenshot(page, shotPath("live-analysis-unavailable"));
    expect(await page.locator("body").innerText()).not.toMatch(/NaN|liveGame\./);
  });

  it("mark the row of another player whose analysis failed", async () => {
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: {
          value: champSelect({
            their_team: [
              analysis({ champion_id: 122, failed: true }),
              analysis({ champion_id: 62 }),
            ],
          }),
        },
        get_in_game_data: { error: "Partida no activa" },
        get_champion_runes: { value: [] },
      },
    });
    const page = await openReal(s);
    const enemies = page.getByTestId("enemy-list").getByTestId("champion-row");
    await expect
      .poll(
        () =>
          enemies
            .nth(0)
            .getByTestId("row-analysis-unavailable")
            .innerText()
            .catch(() => ""),
        { timeout: DEADLINE },
      )
      .toBe("Análisis no disponible");
    // The local player's own record against that champion still stands.
    expect(await enemies.nth(0).getByTestId("row-rate").innerText()).toBe("60%");
    expect(await enemies.nth(1).getAttribute("data-failed")).toBeNull();
    expect(await enemies.nth(1).getByTestId("row-analysis-unavailable").count()).toBe(0);
  });
});

describe("history bands", () => {
  it("draws the middle band of the ally list in another colour than the enemy list's", async () => {
    const middling = {
      ...local,
      matchup_history: [{ champion_name: "Darius", wins: 9, games: 20 }],
      synergy_history: [{ champion_name: "Aatrox", wins: 9, games: 20 }],
    };
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: {
          value: champSelect({
            my_team: [analysis({ summoner_id: "2", champion_id: 266 }), middling],
          }),
        },
        get_in_game_data: { error: "Partida no activa" },
        get_champion_runes: { value: [] },
      },
    });
    const page = await openReal(s);
    const rate = (list: string) => page.getByTestId(list).getByTestId("row-rate").first();
    await rate("ally-list").waitFor({ timeout: DEADLINE });
    const colour = (list: string) => rate(list).evaluate((e) => getComputedStyle(e).color);
    expect(await rate("enemy-list").getAttribute("data-tone")).toBe("yellow");
    expect(await rate("ally-list").getAttribute("data-tone")).toBe("blue");
    expect(await colour("ally-list")).not.toBe(await colour("enemy-list"));
    await s.screenshot(page, shotPath("live-history-bands"));
  });
});

describe("ban suggestions", () => {
  it("never name a champion already banned or picked", async () => {
    const top = (...ids: [number, string, number][]) =>
      ids.map(([champion_id, champion_name, games_played]) => ({
        champion_id,
        champion_name,
        games_played,
      }));
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: {
          value: champSelect({
            my_bans: [238],
            their_bans: [51],
            their_team: [
              analysis({
                champion_id: 122,
                top_champions: top([122, "Darius", 90], [238, "Zed", 80]),
              }),
              analysis({
                champion_id: 0,
                top_champions: top([51, "Caitlyn", 70], [103, "Ahri", 60]),
              }),
              analysis({
                champion_id: 0,
                top_champions: top([117, "Lulu", 20], [64, "Lee Sin", 50]),
              }),
            ],
          }),
        },
        get_in_game_data: { error: "Partida no activa" },
        get_champion_runes: { value: [] },
      },
    });
    const page = await openReal(s);
    await page.getByTestId("ban-suggestions").waitFor({ timeout: DEADLINE });
    // Darius and Ahri are picked, Zed and Caitlyn banned, Lee Sin picked by an ally.
    expect(await page.getByTestId("ban-suggestion-name").allInnerTexts()).toEqual(["Lulu"]);
  });
});

// --- The game.

const item = (item_id: number, slot: number) => ({
  item_id,
  display_name: `Item ${item_id}`,
  slot,
});
const gamePlayer = (
  summoner_name: string,
  champion_name: string,
  team: string,
  over: Record<string, unknown> = {},
) => ({
  summoner_name,
  champion_name,
  level: 9,
  team,
  is_dead: false,
  respawn_timer: null,
  scores: { kills: 1, deaths: 1, assists: 1, creep_score: 100, ward_score: null },
  items: [item(1001, 0), item(3340, 6)],
  ...over,
});

const game = (over: Record<string, unknown> = {}) => ({
  game_time: 1160,
  game_mode: "constructor",
  active_player_name: "",
  players: [
    gamePlayer("Ana#EUW", "Garen", "ORDER"),
    gamePlayer("Vantrel#LAN", "Ahri", "CHAOS", { is_dead: true, respawn_timer: 25.2 }),
    gamePlayer("Bo", "Zed", "ORDER"),
    gamePlayer("Cy", "Lux", "CHAOS"),
    gamePlayer("Da", "Jinx", "CHAOS", {
      scores: { kills: 7, deaths: 0, assists: 2, creep_score: 30, ward_score: 2 },
    }),
  ],
  events: [
    {
      event_id: 5,
      event_name: "DragonKill",
      event_time: 1120,
      killer_name: "Vantrel",
      victim_name: null,
      assisters: [],
      dragon_type: "constructor",
      stolen: true,
      killer_champion: null,
      victim_champion: null,
      assister_champions: [],
    },
    {
      event_id: 5,
      event_name: "ChampionKill",
      event_time: 1150,
      killer_name: "vantrel #lan",
      victim_name: "Ana",
      assisters: ["Cy", "Da", "x", "y", "z", "w"],
      dragon_type: null,
      stolen: false,
      killer_champion: null,
      victim_champion: null,
      assister_champions: null,
    },
    {
      event_id: 6,
      event_name: "FirstBlood",
      event_time: 1151,
      killer_name: "Ana",
      victim_name: null,
      assisters: [],
      dragon_type: null,
      stolen: false,
      killer_champion: null,
      victim_champion: null,
      assister_champions: [],
    },
    {
      event_id: 7,
      event_name: "TurretKilled",
      event_time: null,
      killer_name: "Minion_T1",
      victim_name: null,
      assisters: [],
      dragon_type: null,
      stolen: false,
      killer_champion: null,
      victim_champion: null,
      assister_champions: [],
    },
  ],
  ...over,
});

describe("live game", () => {
  it("finds the local team by the stored account and draws cards, feed and tips", async () => {
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: {
          value: {
            ...champSelect(),
            is_active: false,
            is_in_game: true,
            my_team: [],
            their_team: [],
          },
        },
        get_in_game_data: { value: game() },
      },
    });
    const page = await openReal(s);
    await page.locator('[data-screen="live-game"]').waitFor({ timeout: DEADLINE });
    expect(await page.getByTestId("game-mode").innerText()).toBe("constructor");
    const mine = page.getByTestId("my-team");
    expect(await mine.getByTestId("player-name").allInnerTexts()).toEqual([
      "Vantrel#LAN",
      "Cy",
      "Da",
    ]);
    expect(await mine.getByTestId("player-card").first().getAttribute("data-active")).toBe("");
    expect(await mine.getByTestId("player-placeholder").count()).toBe(2);
    expect(await mine.getByTestId("respawn").innerText()).toBe("26s");
    expect(await page.getByTestId("enemy-team").getByTestId("player-name").allInnerTexts()).toEqual(
      ["Ana#EUW", "Bo"],
    );
    expect(
      await mine.getByTestId("player-card").first().getByTestId("item-slot").locator("img").count(),
    ).toBe(1);

    const rows = page.getByTestId("feed-row");
    expect(await rows.evaluateAll((r) => r.map((e) => e.getAttribute("data-event")))).toEqual([
      "ChampionKill",
      "DragonKill",
    ]);
    expect(
      await rows
        .first()
        .getByTestId("feed-avatar")
        .evaluateAll((a) => a.map((e) => e.getAttribute("title"))),
    ).toEqual(["Ahri", "Garen", "Lux", "Jinx", "x", "y"]);
    expect(await rows.nth(1).getByTestId("event-icon").getAttribute("data-icon")).toBe("DRAGON");
    expect(
      await page.getByTestId("tip").evaluateAll((t) => t.map((e) => e.getAttribute("data-tip"))),
    ).toEqual(["phase_mid"]);
    const duplicateKeys = s.consoleMessages.filter((m) => /same key|unique "key"/i.test(m.text));
    expect(duplicateKeys).toEqual([]);
    await s.screenshot(page, shotPath("live-game"));
    expect(await page.locator("body").innerText()).not.toMatch(/NaN|liveGame\./);
    expectNoPolicyViolations(s);
  });

  it("shows the champion-select medals on the game's cards", async () => {
    let inGame = false;
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: () => ({
          value: inGame
            ? { ...champSelect(), is_active: false, is_in_game: true, my_team: [], their_team: [] }
            : champSelect({
                my_team: [
                  {
                    ...local,
                    tags: [
                      { id: "hot_streak", label: "Racha", category: "streak", positive: true },
                    ],
                  },
                ],
              }),
        }),
        get_in_game_data: () =>
          inGame ? { value: game({ active_player_name: "Vantrel#LAN" }) } : { error: "no" },
        get_champion_runes: { value: [] },
      },
    });
    const page = await openReal(s);
    await page.locator('[data-screen="champ-select"]').waitFor({ timeout: DEADLINE });
    inGame = true;
    await s.shell.emit("lcu:gameflow-phase", "InProgress");
    await page.locator('[data-screen="live-game"]').waitFor({ timeout: DEADLINE });
    await expect
      .poll(() => page.getByTestId("my-team").getByTestId("medal").allInnerTexts(), {
        timeout: DEADLINE,
      })
      .toEqual(["Racha"]);
  });

  it("waits for the live data, then gives up after 180 s", async () => {
    const s = await session({
      storage: withAccount(),
      script: {
        get_champ_select: { value: { ...champSelect(), is_active: false, is_in_game: true } },
        get_in_game_data: { error: "Partida no activa" },
      },
    });
    const page = await s.context.newPage();
    await page.clock.install();
    await page.goto(
      `${new URL((await s.open(routeHash("home"))).url()).origin}/index.html${routeHash("live")}`,
    );
    await leaveSample(page);
    await page.locator('[data-screen="game-loading"]').waitFor({ timeout: DEADLINE });
    await page.clock.runFor(170_000);
    expect(await page.locator('[data-screen="game-loading"]').count()).toBe(1);
    await page.clock.runFor(15_000);
    await page.locator('[data-screen="live-unavailable"]').waitFor({ timeout: DEADLINE });
    expect(await page.getByText("Live Client no disponible").count()).toBe(1);
  });
});
