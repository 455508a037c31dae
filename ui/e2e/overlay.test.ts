// The overlay page: waiting pill, the HUD's four panels, edit mode and the kept places.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import {
  shotPath,
  useHarness,
  vantrel,
  withAccount,
  appRecord,
  peersMeta,
  type Session,
  STATE_DEADLINE_MS,
  routeHash,
} from "./harness";
import { TEAM_PANEL_WIDTH } from "../src/overlay/panelStorage";

const { session, expectNoPolicyViolations } = useHarness();

const DEADLINE = STATE_DEADLINE_MS;
const VIEWPORT = { width: 1920, height: 1080 };

const player = (summoner_name: string, champion_name: string, team: string) => ({
  summoner_name,
  champion_name,
  level: 12,
  team,
  is_dead: false,
  respawn_timer: 0,
  scores: { kills: 2, deaths: 1, assists: 3, creep_score: 120, ward_score: 9 },
  items: [{ item_id: 1001, display_name: "Boots", slot: 0 }],
});

const game = {
  game_time: 1000,
  game_mode: "CLASSIC",
  active_player_name: "Vantrel#LAN",
  players: [
    player("Vantrel#LAN", "Ahri", "ORDER"),
    ...["A", "B", "C", "D", "E"].map((n) => player(n, "Garen", "ORDER")),
    ...["F", "G", "H"].map((n) => player(n, "Zed", "CHAOS")),
  ],
  events: [
    {
      event_id: 1,
      event_name: "ChampionKill",
      event_time: 990,
      killer_name: "Vantrel",
      victim_name: "F",
      assisters: [],
      dragon_type: null,
      stolen: false,
      killer_champion: "Ahri",
      victim_champion: "Zed",
      assister_champions: [],
    },
  ],
};

const stored = (page: Page) =>
  page.evaluate(() =>
    Object.fromEntries(
      Object.keys(localStorage)
        .filter((k) => k.startsWith("overlay-panel-"))
        .map((k) => [k, localStorage.getItem(k)]),
    ),
  );

const boxOf = async (page: Page, key: string) => {
  const box = await page.getByTestId(`overlay-panel-${key}`).boundingBox();
  return box && { x: Math.round(box.x), y: Math.round(box.y) };
};

async function openOverlay(s: Session) {
  const page = await s.open("overlay.html");
  await expect
    .poll(
      () =>
        page.evaluate(() =>
          (
            window as never as { __fakeShell: { isListening(e: string): boolean } }
          ).__fakeShell.isListening("overlay:edit-mode"),
        ),
      { timeout: DEADLINE },
    )
    .toBe(true);
  return page;
}

describe("overlay page", () => {
  it("brings the backend out of edit mode once it listens, and waits without data", async () => {
    const s = await session({
      storage: withAccount(),
      viewport: VIEWPORT,
      script: { get_in_game_data: { error: "Partida no activa" } },
    });
    const page = await openOverlay(s);
    await s.shell.waitForCall("set_overlay_edit_mode", 1, DEADLINE);
    expect(s.shell.calls("set_overlay_edit_mode").map((c) => c.args)).toEqual([{ enabled: false }]);
    await page.getByTestId("overlay-waiting").waitFor({ timeout: DEADLINE });
    expect(await page.getByTestId("overlay-waiting").innerText()).toBe(
      "Esperando inicio de partida...",
    );
    await s.shell.waitForCall("get_in_game_data", 1, DEADLINE);
    expect(s.shell.calls("get_in_game_data")[0].args).toEqual({ region: "la1" });
    expectNoPolicyViolations(s);
  });

  it("follows an account chosen on the main page after it loaded", async () => {
    const s = await session({ viewport: VIEWPORT, script: { get_in_game_data: { value: game } } });
    const page = await openOverlay(s);
    await page.getByTestId("overlay-waiting").waitFor({ timeout: DEADLINE });
    expect(s.shell.calls("get_in_game_data")).toEqual([]);
    // The main page stores the account; the overlay hears of it through the storage event.
    const main = await s.open(routeHash("home"));
    // The main page stores its whole record when the static-data version arrives; a write made
    // before that would be overwritten by its account-less record. (Its first record may still
    // carry the built-in version: only the served one shows the arrival.)
    await expect
      .poll(
        () =>
          main.evaluate(
            () =>
              JSON.parse(localStorage.getItem("quillmere-storage") ?? "{}")?.state
                ?.dataDragonVersion ?? null,
          ),
        {
          timeout: DEADLINE,
        },
      )
      .toBe(peersMeta.static_data_version);
    await main.evaluate(
      (record) => {
        for (const [key, value] of Object.entries(record))
          localStorage.setItem(key, JSON.stringify(value));
      },
      withAccount(vantrel, "kr"),
    );
    await page.getByTestId("overlay-hud").waitFor({ timeout: DEADLINE });
    expect(s.shell.calls("get_in_game_data").at(-1)?.args).toEqual({ region: "kr" });
  });

  it("places, drags, hides and restores the panels", async () => {
    const s = await session({
      storage: withAccount(),
      viewport: VIEWPORT,
      script: { get_in_game_data: { value: game } },
    });
    const page = await openOverlay(s);
    await page.getByTestId("overlay-hud").waitFor({ timeout: DEADLINE });
    await expect.poll(() => boxOf(page, "clock"), { timeout: DEADLINE }).toEqual({ x: 890, y: 12 });
    expect(await boxOf(page, "ally")).toEqual({ x: 12, y: 12 });
    expect(await boxOf(page, "enemy")).toEqual({ x: 1718, y: 12 });
    expect(await boxOf(page, "events")).toEqual({ x: 12, y: 636 });
    expect(await stored(page)).toEqual({});
    // No limit of five on a team panel.
    expect(await page.getByTestId("overlay-panel-ally").getByTestId("player-card").count()).toBe(6);
    expect(await page.getByTestId("overlay-panel-ally").locator("[data-active]").count()).toBe(1);

    // Outside edit mode a drag moves nothing.
    await page.mouse.move(40, 40);
    await page.mouse.down();
    await page.mouse.move(400, 300, { steps: 5 });
    await page.mouse.up();
    expect(await boxOf(page, "ally")).toEqual({ x: 12, y: 12 });

    await s.shell.emit("overlay:edit-mode", true);
    await page.getByTestId("edit-bar").waitFor({ timeout: DEADLINE });
    await page.mouse.move(40, 40);
    await page.mouse.down();
    await page.mouse.move(340, 240, { steps: 5 });
    await page.mouse.up();
    await expect
      .poll(() => stored(page), { timeout: DEADLINE })
      .toEqual({ "overlay-panel-pos:ally": JSON.stringify({ x: 312, y: 212 }) });

    // Dragged far off the page, the panel stays inside it.
    const clock = page.getByTestId("overlay-panel-clock");
    const clockBox = (await clock.boundingBox())!;
    await page.mouse.move(clockBox.x + 20, clockBox.y + 10);
    await page.mouse.down();
    await page.mouse.move(5000, -200, { steps: 3 });
    await page.mouse.up();
    const clamped = (await clock.boundingBox())!;
    expect(Math.round(clamped.x + clamped.width)).toBe(1920);
    expect(clamped.y).toBe(0);

    // Hide the enemy panel: a pill remains, the flag is stored.
    await page.getByTestId("overlay-panel-enemy").getByTitle("Esconder panel").click();
    await page
      .getByTestId("overlay-panel-enemy")
      .getByTitle("Mostrar panel")
      .waitFor({ timeout: DEADLINE });
    expect((await stored(page))["overlay-panel-collapsed:enemy"]).toBe("1");
    await s.screenshot(page, shotPath("overlay-edit"));

    await page.getByRole("button", { name: "Mostrar todo" }).click();
    await page
      .getByTestId("overlay-panel-enemy")
      .getByTestId("player-card")
      .first()
      .waitFor({ timeout: DEADLINE });
    const afterShowAll = await stored(page);
    expect(afterShowAll["overlay-panel-collapsed:enemy"]).toBeUndefined();
    expect(afterShowAll["overlay-panel-pos:ally"]).toBe(JSON.stringify({ x: 312, y: 212 }));

    await page.getByTestId("overlay-panel-events").getByTitle("Esconder panel").click();
    await page.evaluate(() => localStorage.setItem("quillmere-unrelated", "kept"));
    await page.getByRole("button", { name: "Restablecer posiciones" }).click();
    await expect.poll(() => stored(page), { timeout: DEADLINE }).toEqual({});
    await expect.poll(() => boxOf(page, "ally"), { timeout: DEADLINE }).toEqual({ x: 12, y: 12 });
    expect(await page.evaluate(() => localStorage.getItem("quillmere-unrelated"))).toBe("kept");
    expect(await page.evaluate(() => localStorage.getItem("quillmere-storage"))).not.toBeNull();

    // Escape asks the backend to leave edit mode, once per key; the page leaves it on the event.
    const before = s.shell.calls("set_overlay_edit_mode").length;
    await page.keyboard.press("Escape");
    await expect
      .poll(() => s.shell.calls("set_overlay_edit_mode").length - before, { timeout: DEADLINE })
      .toBe(1);
    expect(await page.getByTestId("edit-bar").count()).toBe(1);
    await s.shell.emit("overlay:edit-mode", false);
    await page.getByTestId("edit-bar").waitFor({ state: "detached", timeout: DEADLINE });
    await page.keyboard.press("Escape");
    expect(s.shell.calls("set_overlay_edit_mode").length - before).toBe(1);
    expectNoPolicyViolations(s);
  });

  it("keeps places across a restart and brings a stored place inside the page", async () => {
    const s = await session({
      storage: {
        ...withAccount(),
        "overlay-panel-pos:ally": { x: 5000, y: 10 },
        "overlay-panel-pos:enemy": { x: "10", y: 10 },
        "overlay-panel-pos:clock": { x: 300, y: 400 },
        "overlay-panel-collapsed:events": "1",
      },
      viewport: VIEWPORT,
      script: { get_in_game_data: { value: game } },
    });
    const page = await openOverlay(s);
    await page.getByTestId("overlay-hud").waitFor({ timeout: DEADLINE });
    await expect
      .poll(() => boxOf(page, "clock"), { timeout: DEADLINE })
      .toEqual({ x: 300, y: 400 });
    // Stored on a wider screen: it goes to the page's right edge, whole.
    await expect
      .poll(() => boxOf(page, "ally"), { timeout: DEADLINE })
      .toEqual({ x: VIEWPORT.width - TEAM_PANEL_WIDTH, y: 10 });
    expect(await boxOf(page, "enemy")).toEqual({ x: 1718, y: 12 });
    expect(await page.getByTestId("overlay-panel-events").getAttribute("data-collapsed")).toBe("");
    await s.screenshot(page, shotPath("overlay-hud"));
    expect(await page.locator("body").innerText()).not.toMatch(/NaN|liveGame\./);
  });
});

// Answers the live game should never send: the HUD draws what it can read, keeps its marker and
// never leaves the transparent window empty.
describe("overlay with a live answer of the wrong shape", () => {
  const uiRecord = {
    "quillmere-ui-storage": { state: { sidebarCollapsed: true, language: "en" }, version: 0 },
  };
  it.each<[string, unknown]>([
    [
      "names that are objects",
      {
        ...game,
        active_player_name: { toString: 1 },
        players: game.players.map((p) => ({ ...p, summoner_name: { first: p.summoner_name } })),
      },
    ],
    [
      "names that are the names of object members",
      {
        ...game,
        active_player_name: "constructor",
        players: game.players.map((p, i) => ({
          ...p,
          summoner_name: i % 2 ? "__proto__" : "constructor",
        })),
      },
    ],
    [
      "extreme numbers",
      {
        ...game,
        game_time: 1e300,
        players: game.players.map((p) => ({
          ...p,
          level: -1e300,
          respawn_timer: 1e300,
          items: [{ item_id: 1e300, display_name: "x", slot: 1e9 }],
        })),
      },
    ],
    ["players that are no list", { ...game, players: { 0: game.players[0] } }],
  ])("%s", async (_, answer) => {
    const s = await session({
      storage: { ...withAccount(), ...uiRecord },
      viewport: VIEWPORT,
      script: { get_in_game_data: { value: answer } },
    });
    const page = await openOverlay(s);
    await page.getByTestId("overlay-hud").waitFor({ timeout: DEADLINE });
    expect(await page.locator('[data-view="overlay"]').count()).toBe(1);
    expect(await page.getByRole("alert").count()).toBe(0);
    expect(await page.locator("body").innerText()).not.toMatch(/NaN|Infinity|\[object Object\]/);
    expect(s.consoleMessages.filter((m) => m.text.includes("failed to draw"))).toEqual([]);
    // The overlay page has no interface store of its own: the main page's settings stay as stored.
    expect(
      await page.evaluate(() => JSON.parse(localStorage.getItem("quillmere-ui-storage") ?? "null")),
    ).toEqual(uiRecord["quillmere-ui-storage"]);
    expectNoPolicyViolations(s);
  });
});

describe("overlay storage record", () => {
  it("ignores a damaged store record", async () => {
    const s = await session({
      storage: { ...appRecord({ selectedRegion: 5 }) },
      viewport: VIEWPORT,
      script: { get_in_game_data: { value: game } },
    });
    const page = await openOverlay(s);
    await page.getByTestId("overlay-waiting").waitFor({ timeout: DEADLINE });
    expect(s.shell.calls("get_in_game_data")).toEqual([]);
  });
});
