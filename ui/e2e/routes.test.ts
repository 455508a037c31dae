import { describe, expect, it } from "vitest";
import { routeHash, routeNames, useHarness, vantrel, withAccount } from "./harness";
import { missingFromShellPolicy } from "./harness/policy.mjs";
import { LATEST_VERSION } from "../fixtures/static-data/index.mjs";

const { session, expectNoPolicyViolations } = useHarness();

// Each route's view carries the route's name as its marker.
const VIEWS = routeNames.map((name) => [routeHash(name), name] as const);

describe("routes", () => {
  it("shows each route's view, and the home view for a path that names none", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("home"));
    for (const [hash, view] of VIEWS) {
      await page.evaluate((h) => (location.hash = h), hash);
      await page.locator(`[data-view="${view}"]`).waitFor();
    }
    await page.evaluate(() => (location.hash = "#/nada"));
    await page.locator('[data-view="home"]').waitFor();
    expect(new URL(page.url()).hash).toBe(routeHash("home"));
    await page.goBack();
    expect(new URL(page.url()).hash).toBe(routeHash("live")); // the redirect replaced its entry
    expectNoPolicyViolations(s);
  });

  it("the served policy is the native shell's", () => {
    expect(
      missingFromShellPolicy(
        new URL("../../src/shell/content_security_policy.cpp", import.meta.url).pathname,
      ),
    ).toEqual([]);
  });
});

describe("phase navigation", () => {
  it("opens the live view on the four game phases only", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("history"));
    await page.locator('[data-view="history"]').waitFor();
    await expect
      .poll(() =>
        page.evaluate(() =>
          (
            window as never as { __fakeShell: { isListening(e: string): boolean } }
          ).__fakeShell.isListening("lcu:gameflow-phase"),
        ),
      )
      .toBe(true);
    await s.shell.waitForCall("window:is_maximized");

    // Events reach the page in order: once a game phase has opened the live view, every earlier
    // phase has been handled, so the routes entered meanwhile (one per navigation, pushed or
    // replaced) tell whether any of them navigated.
    await page.evaluate(() => {
      const seen: string[] = [];
      (window as never as { __hashesSeen: string[] }).__hashesSeen = seen;
      const note = () => seen.push(location.hash);
      for (const method of ["pushState", "replaceState"] as const) {
        const original = history[method].bind(history);
        history[method] = (...args: Parameters<History["pushState"]>) => {
          original(...args);
          note();
        };
      }
      addEventListener("hashchange", note);
    });
    for (const phase of ["Lobby", "None", "EndOfGame", "constructor"]) {
      await s.shell.emit("lcu:gameflow-phase", phase);
    }
    await s.shell.emit("lcu:gameflow-phase", "ChampSelect");
    await page.waitForFunction((hash) => location.hash === hash, routeHash("live"));
    expect(
      await page.evaluate(() => (window as never as { __hashesSeen: string[] }).__hashesSeen),
    ).toEqual([routeHash("live")]);

    const hashIs = (hash: string) => page.waitForFunction((h) => location.hash === h, hash);
    for (const phase of ["ChampSelect", "InProgress", "GameStart", "Reconnect"]) {
      await page.evaluate((hash) => (location.hash = hash), routeHash("home"));
      await hashIs(routeHash("home"));
      await s.shell.emit("lcu:gameflow-phase", phase);
      await hashIs(routeHash("live"));
    }
    await page.locator('[data-view="live"]').waitFor();
    expectNoPolicyViolations(s);
  });
});

describe("start-up effects", () => {
  it("registers the stored shortcuts and keeps the newest static-data version", async () => {
    const s = await session({ storage: withAccount(vantrel) });
    const page = await s.open(routeHash("home"));
    await s.shell.waitForCall("register_overlay_shortcut");
    await s.shell.waitForCall("register_overlay_edit_shortcut");
    expect(s.shell.calls("register_overlay_shortcut")[0].args).toEqual({
      shortcutStr: "CommandOrControl+Space",
    });
    await expect
      .poll(() =>
        page.evaluate(
          () => JSON.parse(localStorage.getItem("quillmere-storage")!).state.dataDragonVersion,
        ),
      )
      .toBe(LATEST_VERSION);
    expect(s.outsideRequests).toContain("https://ddragon.leagueoflegends.com/api/versions.json");
    expectNoPolicyViolations(s);
  });

  it("skips an empty stored shortcut and logs a refused one", async () => {
    const s = await session({
      storage: {
        ...withAccount(),
        "quillmere-ui-storage": {
          state: { overlayShortcut: "", overlayEditShortcut: "Foo+" },
          version: 0,
        },
      },
      script: { register_overlay_edit_shortcut: { error: "Atajo no válido: Foo+" } },
    });
    const page = await s.open(routeHash("home"));
    await s.shell.waitForCall("register_overlay_edit_shortcut");
    await expect
      .poll(() => s.consoleMessages.map((m) => m.text))
      .toContain("Error registrando el atajo de edición del overlay: Atajo no válido: Foo+");
    expect(s.shell.calls("register_overlay_shortcut")).toEqual([]);
    await page.reload();
    await page.locator('[data-view="home"]').waitFor();
    const saved = await page.evaluate(
      () => JSON.parse(localStorage.getItem("quillmere-ui-storage")!).state,
    );
    expect(saved.overlayEditShortcut).toBe("Foo+");
  });
});
