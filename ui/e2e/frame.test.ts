import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { settled, uiRecord, useHarness, withAccount, type Session, routeHash } from "./harness";

const { session, expectNoPolicyViolations } = useHarness();

const SHOTS = new URL("../../build-ui-shots/", import.meta.url).pathname;

// Calls the page-side fake shell saw itself (the drag region never reaches the bridge).
const pageCalls = (page: Page, name: string) =>
  page.evaluate(
    (n) =>
      (window as unknown as { __fakeShell: { callsTo(n: string): unknown[] } }).__fakeShell.callsTo(
        n,
      ).length,
    name,
  );

// The drifting background is costly for a browser without a GPU (each frame re-blurs it), which
// slows every pointer action down; flows that check behaviour, not looks, hide it.
const withoutBackground = (page: Page) =>
  page.addStyleTag({ content: '[data-testid="page-background"] { display: none !important; }' });

// A screenshot with the background shown for the moment of the picture.
async function screenshot(s: Session, page: Page, name: string) {
  const hidden = await page.$$("style");
  const hiding = [];
  for (const style of hidden) {
    if ((await style.evaluate((el) => el.textContent ?? "")).includes("page-background"))
      hiding.push(style);
  }
  for (const style of hiding)
    await style.evaluate((el) => ((el as HTMLStyleElement).disabled = true));
  await settled(page);
  await s.screenshot(page, `${SHOTS}${name}`);
  for (const style of hiding)
    await style.evaluate((el) => ((el as HTMLStyleElement).disabled = false));
}

const sidebarWidth = (page: Page) =>
  page
    .getByTestId("sidebar")
    .evaluate((element) => Math.round(element.getBoundingClientRect().width));

describe("title bar", () => {
  it("runs the window operations and follows a maximise made by the system", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("home"));
    await withoutBackground(page);
    const bar = page.getByTestId("title-bar");
    await bar.waitFor();
    expect(
      await bar.evaluate((element) => Math.round(element.getBoundingClientRect().height)),
    ).toBe(40);

    for (const [title, operation] of [
      ["Minimizar", "window:minimize"],
      ["Maximizar", "window:toggle_maximize"],
      ["Cerrar", "window:close"],
    ]) {
      await bar.getByTitle(title).click();
      await s.shell.waitForCall(operation);
    }

    s.shell.script("window:is_maximized", { value: true });
    await s.shell.emit("window:resized", { width: 1920, height: 1080 });
    await bar.getByTitle("Restaurar").waitFor();
    expectNoPolicyViolations(s);
  });

  it("is the drag region, its name included, but not its buttons", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("home"));
    await withoutBackground(page);
    const bar = page.getByTestId("title-bar");
    await bar.waitFor();

    const press = async (x: number, y: number, clickCount = 1) => {
      await page.mouse.move(x, y);
      await page.mouse.down({ clickCount });
      await page.mouse.up({ clickCount });
    };
    const name = (await bar.getByText("Quillmere").boundingBox())!;
    await press(name.x + name.width / 2, name.y + name.height / 2);
    expect(await pageCalls(page, "window:start_dragging")).toBe(1);

    const box = (await bar.boundingBox())!;
    await press(box.x + box.width / 2, box.y + box.height / 2);
    expect(await pageCalls(page, "window:start_dragging")).toBe(2);
    await press(box.x + box.width / 2, box.y + box.height / 2, 2);
    expect(await pageCalls(page, "window:internal_toggle_maximize")).toBe(1);

    const minimise = (await bar.getByTitle("Minimizar").boundingBox())!;
    await press(minimise.x + minimise.width / 2, minimise.y + minimise.height / 2);
    expect(await pageCalls(page, "window:start_dragging")).toBe(2);
    expectNoPolicyViolations(s);
  });
});

describe("sidebar", () => {
  it("collapses and expands with its button and keeps the state across a restart", async () => {
    const s = await session({ storage: { ...withAccount(), ...uiRecord({ userRankTier: null }) } });
    const page = await s.open(routeHash("history"));
    await withoutBackground(page);
    await page.locator('[data-view="history"]').waitFor();
    await expect.poll(() => sidebarWidth(page)).toBe(260);
    await screenshot(s, page, "frame-sidebar-expanded.png");

    await page.getByTestId("sidebar-toggle").click();
    await expect.poll(() => sidebarWidth(page)).toBe(80);
    const sidebar = page.getByTestId("sidebar");
    await expect.poll(() => sidebar.getByText("Historial", { exact: true }).count()).toBe(0);
    expect(await sidebar.getByRole("link").count()).toBe(5);
    await screenshot(s, page, "frame-sidebar-collapsed.png");

    await page.reload();
    await withoutBackground(page);
    await page.locator('[data-view="history"]').waitFor();
    expect(await sidebarWidth(page)).toBe(80);
    expect(await page.getByTitle("Vantrel#LAN").count()).toBe(1);

    await page.getByTestId("sidebar-toggle").click();
    await expect.poll(() => sidebarWidth(page)).toBe(260);
    expectNoPolicyViolations(s);
  });

  it("navigates with its entries and marks only the current one", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("home"));
    await withoutBackground(page);
    for (const [label, hash, view] of [
      ["Campeones", routeHash("champions"), "champions"],
      ["Partida en vivo", routeHash("live"), "live"],
      ["Inicio", routeHash("home"), "home"],
    ]) {
      await page.getByRole("link", { name: label }).click();
      await page.locator(`[data-view="${view}"]`).waitFor();
      expect(new URL(page.url()).hash).toBe(hash);
      const current = page.locator('nav a[aria-current="page"]');
      expect(await current.count()).toBe(1);
      expect(await current.getAttribute("aria-label")).toBe(label);
    }
    expectNoPolicyViolations(s);
  });
});

describe("modal host", () => {
  const panel = (page: Page) => page.locator('[data-slot="dialog-content"]');

  it("opens from the sidebar, closes on Escape and on the backdrop, not on the panel", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("history"));
    await withoutBackground(page);
    await page.locator('[data-view="history"]').waitFor();

    await page.getByRole("button", { name: "Configuración" }).click();
    await panel(page).waitFor();
    expect(await panel(page).getAttribute("data-view")).toBe("settings");
    await page.keyboard.press("Escape");
    await panel(page).waitFor({ state: "detached" });

    await page.getByRole("button", { name: "Configuración" }).click();
    await panel(page).waitFor();
    // The settings view lands with its own issue; until then the panel is empty, so give it
    // some content to press on and to look at.
    await panel(page).evaluate((element) => {
      const content = element.querySelector('[data-slot="modal-view"]')!;
      const sample = document.createElement("div");
      sample.style.cssText = "padding:24px;display:flex;flex-direction:column;gap:8px";
      const title = document.createElement("h2");
      title.style.fontSize = "18px";
      title.textContent = "Configuración";
      const text = document.createElement("p");
      text.style.color = "var(--muted-foreground)";
      text.textContent = "Idioma, resolución y atajos del overlay.";
      sample.append(title, text);
      content.append(sample);
    });
    await settled(page);
    await screenshot(s, page, "dialog-settings.png");

    const box = (await panel(page).boundingBox())!;
    expect(box.width).toBeLessThanOrEqual(512 + 1);
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await settled(page);
    expect(await panel(page).count()).toBe(1);

    await page.mouse.click(5, 300);
    await panel(page).waitFor({ state: "detached" });
    expect(new URL(page.url()).hash).toBe(routeHash("history"));
    expectNoPolicyViolations(s);
  });

  it("stays open over the live view when a game starts", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("history"));
    await withoutBackground(page);
    await page.locator('[data-view="history"]').waitFor();
    await page.getByRole("button", { name: "Configuración" }).click();
    await panel(page).waitFor();
    await expect.poll(() => s.shell.emit("lcu:gameflow-phase", "GameStart")).toBe(1);
    await page.locator('[data-view="live"]').waitFor();
    expect(await panel(page).count()).toBe(1);
    expectNoPolicyViolations(s);
  });
});
