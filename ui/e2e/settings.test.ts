import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { settled, useHarness, withAccount, type Session, routeHash } from "./harness";

const { session, expectNoPolicyViolations } = useHarness();

const SHOTS = new URL("../../build-ui-shots/", import.meta.url).pathname;

// The drifting background is costly for a browser without a GPU; these flows check behaviour.
const withoutBackground = (page: Page) =>
  page.addStyleTag({ content: '[data-testid="page-background"] { display: none !important; }' });

const panel = (page: Page) => page.locator('[data-slot="dialog-content"]');
const toast = (page: Page, title: string) =>
  page.locator('[data-sonner-toast]:not([data-removed="true"])').filter({ hasText: title });
const savedUi = (page: Page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem("quillmere-ui-storage") ?? "{}").state ?? {});
const logged = (s: Session, text: string) =>
  s.consoleMessages.some((m) => m.page === "main" && m.text.includes(text));

async function openSettings(page: Page) {
  await withoutBackground(page);
  await page.getByTestId("sidebar").getByRole("button", { name: "Configuración" }).click();
  await panel(page).getByRole("heading", { name: "Configuración" }).waitFor();
  return panel(page);
}

const update = {
  version: "0.1.4",
  date: "2025-03-01T10:00:00Z",
  notes:
    "## 0.1.4\n<b>Overlay</b> más rápido <img src=x onerror=\"document.title='pwned'\">\n- Correcciones",
};

describe("settings view", () => {
  it("opens from the sidebar, switches the language at once and keeps it across a restart", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("home"));
    const view = await openSettings(page);
    await view.getByText("v0.1.3").waitFor();
    await settled(page);
    await s.screenshot(page, `${SHOTS}settings-view.png`);

    await view.getByRole("button", { name: /Inglés/ }).click();
    await view.getByRole("heading", { name: "Settings" }).waitFor();
    await page.getByTestId("sidebar").getByRole("link", { name: "Home" }).waitFor();
    expect(await view.getByRole("button", { name: /English/ }).getAttribute("aria-pressed")).toBe(
      "true",
    );
    expect(await view.getByRole("button", { name: /Spanish/ }).getAttribute("aria-pressed")).toBe(
      "false",
    );

    await page.reload();
    await withoutBackground(page);
    await page.getByTestId("sidebar").getByRole("button", { name: "Settings" }).click();
    await panel(page).getByRole("heading", { name: "Settings" }).waitFor();
    expectNoPolicyViolations(s);
  });

  it("records a shortcut from the keyboard, stores it and registers it", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("home"));
    const view = await openSettings(page);
    await s.shell.waitForCall("register_overlay_shortcut");
    const recorder = view.getByRole("button", { name: /^Atajo de Overlay/ });
    expect(await recorder.textContent()).toBe("CommandOrControl+Space");

    await recorder.click();
    await view
      .getByText("Mantén los modificadores y pulsa la tecla final · Esc para cancelar")
      .waitFor();
    await page.keyboard.down("Control");
    await page.keyboard.down("Shift");
    await expect.poll(() => recorder.textContent()).toBe("Control + Shift + ...");
    await page.keyboard.press("K");
    await page.keyboard.up("Shift");
    await page.keyboard.up("Control");
    await expect.poll(() => recorder.textContent()).toBe("Control+Shift+K");

    // The view registers it, and so does the application root when the stored text changes.
    await s.shell.waitForCall("register_overlay_shortcut", 3);
    expect(s.shell.calls("register_overlay_shortcut").map((c) => c.args.shortcutStr)).toEqual([
      "CommandOrControl+Space",
      "Control+Shift+K",
      "Control+Shift+K",
    ]);
    expect((await savedUi(page)).overlayShortcut).toBe("Control+Shift+K");

    // Escape while recording belongs to the recorder, not to the dialog.
    const edit = view.getByRole("button", { name: /^Atajo de Modo Edición/ });
    await edit.click();
    await page.keyboard.press("Escape");
    await expect.poll(() => edit.getAttribute("aria-pressed")).toBe("false");
    expect(await panel(page).count()).toBe(1);
    expect(await edit.textContent()).toBe("CommandOrControl+Shift+Space");
    expect(s.shell.calls("register_overlay_edit_shortcut")).toHaveLength(1);
    expectNoPolicyViolations(s);
  });

  it("resizes the window, and shows a refused resize under the sizes and the updater", async () => {
    const s = await session({
      storage: withAccount(),
      script: {
        "window:set_size": (args) =>
          args.width === 2560
            ? { error: "the window cannot be larger than the screen" }
            : { value: null },
      },
    });
    const page = await s.open(routeHash("home"));
    const view = await openSettings(page);

    await view.getByRole("button", { name: "1920 × 1080 (Full HD)" }).click();
    await expect
      .poll(() =>
        view.getByRole("button", { name: "1920 × 1080 (Full HD)" }).getAttribute("aria-pressed"),
      )
      .toBe("true");
    expect(s.shell.calls("window:set_size").map((c) => c.args)).toEqual([
      { width: 1920, height: 1080 },
    ]);
    expect((await savedUi(page)).resolution).toBe("1920x1080");

    await view.getByRole("button", { name: "2560 × 1440 (2K)" }).click();
    await expect
      .poll(() => view.getByRole("alert").allTextContents())
      .toEqual([
        "the window cannot be larger than the screen",
        "the window cannot be larger than the screen",
      ]);
    expect((await savedUi(page)).resolution).toBe("1920x1080");
    expectNoPolicyViolations(s);
  });

  it("answers a manual check without update with a blocking alert", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("home"));
    const view = await openSettings(page);
    const alerts: string[] = [];
    page.on("dialog", (dialog) => {
      alerts.push(`${dialog.type()}: ${dialog.message()}`);
      void dialog.accept();
    });
    await s.shell.waitForCall("updater:check");
    await view.getByRole("button", { name: "Buscar Actualización" }).click();
    await expect.poll(() => alerts).toEqual(["alert: La aplicación está actualizada."]);
    await view.getByRole("button", { name: "Buscar Actualización" }).waitFor();
    expect(s.shell.calls("updater:check")).toHaveLength(2);
    expect(await toast(page, "Actualización disponible").count()).toBe(0);
    expectNoPolicyViolations(s);
  });

  it("installs an update found by the manual check with its progress, and restarts", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("home"));
    const view = await openSettings(page);
    await s.shell.waitForCall("updater:check");
    s.shell.script("updater:check", { value: update });
    s.shell.script("updater:download_and_install", {
      value: null,
      delayMs: 300,
      channel: [
        { event: "Started", data: { content_length: 4096 } },
        { event: "Progress", data: { chunk_length: 1024 } },
        { event: "Progress", data: { chunk_length: 3072 } },
        { event: "Finished", data: null },
      ],
    });
    await view.getByRole("button", { name: "Buscar Actualización" }).click();
    await view.getByRole("button", { name: "Buscando..." }).waitFor();
    await s.shell.waitForCall("process:restart");
    const download = s.shell.calls("updater:download_and_install")[0];
    expect(download.args.version).toBe("0.1.4");
    for (const line of [
      "Found update 0.1.4 from 2025-03-01T10:00:00Z",
      "Started downloading 4096 bytes",
      "Downloaded 1024 from 4096",
      "Downloaded 4096 from 4096",
      "Download finished",
    ]) {
      await expect.poll(() => logged(s, line)).toBe(true);
    }
    expectNoPolicyViolations(s);
  });

  it("shows a failed manual check and changes nothing else", async () => {
    const s = await session({ storage: withAccount() });
    const page = await s.open(routeHash("home"));
    const view = await openSettings(page);
    await s.shell.waitForCall("updater:check");
    s.shell.script("updater:check", {
      error: "error sending request for url (https://updates.example/update.json)",
    });
    const before = await savedUi(page);
    await view.getByRole("button", { name: "Buscar Actualización" }).click();
    await expect
      .poll(() => view.getByRole("alert").allTextContents())
      .toEqual([
        "error sending request for url (https://updates.example/update.json)",
        "error sending request for url (https://updates.example/update.json)",
      ]);
    await view.getByRole("button", { name: "Buscar Actualización" }).waitFor();
    expect(await savedUi(page)).toEqual(before);
    expect(s.shell.calls("updater:download_and_install")).toEqual([]);
    expect(await page.locator("[data-sonner-toast]").count()).toBe(0);
    expectNoPolicyViolations(s);
  });
});

describe("update watcher", () => {
  it("logs a failed background check and shows nothing", async () => {
    const s = await session({
      storage: withAccount(),
      script: {
        "updater:check": { error: "Could not fetch a valid release JSON from the remote" },
      },
    });
    const page = await s.open(routeHash("home"));
    await withoutBackground(page);
    await s.shell.waitForCall("updater:check");
    await expect.poll(() => logged(s, "Failed to check for updates in background")).toBe(true);
    await settled(page);
    expect(await page.locator("[data-sonner-toast]").count()).toBe(0);
    expect(await panel(page).count()).toBe(0);
    expectNoPolicyViolations(s);
  });

  it("announces an update for 15 s, and not again at the periodic check", async () => {
    const s = await session({
      storage: withAccount(),
      script: { "updater:check": { value: update } },
    });
    await s.context.clock.install();
    const page = await s.open(routeHash("home"));
    await withoutBackground(page);
    await toast(page, "Actualización disponible").waitFor();
    await toast(page, "Nueva versión disponible.").waitFor();
    expect(await savedUi(page)).toMatchObject({
      releaseNotes: update.notes,
      releaseNotesVersion: "0.1.4",
    });

    await page.clock.fastForward("00:10");
    expect(await toast(page, "Actualización disponible").count()).toBe(1);
    await page.clock.fastForward("00:06");
    await toast(page, "Actualización disponible").waitFor({ state: "detached" });

    // Five minutes after the first, the periodic check finds the update again and stays quiet.
    await page.clock.fastForward("04:45");
    await s.shell.waitForCall("updater:check", 2);
    await settled(page);
    expect(await page.locator("[data-sonner-toast]").count()).toBe(0);
    expectNoPolicyViolations(s);
  });

  it("installs from the toast and shows the notes once, as plain text, after the restart", async () => {
    const s = await session({
      storage: withAccount(),
      script: {
        "updater:check": { value: update },
        "updater:download_and_install": { value: null, delayMs: 300 },
      },
    });
    const page = await s.open(routeHash("home"));
    await withoutBackground(page);
    await toast(page, "Actualización disponible").getByRole("button", { name: "Instalar" }).click();
    await toast(page, "Descargando actualización...").waitFor();
    await toast(page, "Descarga completada. Reiniciando...").waitFor();
    await s.shell.waitForCall("process:restart");
    expect(s.shell.calls("updater:download_and_install").map((c) => c.args)).toEqual([
      { version: "0.1.4", channel: null },
    ]);

    // The restart, as the new version: its notes open by themselves.
    s.shell.script("app:version", { value: "0.1.4" });
    s.shell.script("updater:check", { value: null });
    await page.reload();
    await withoutBackground(page);
    await panel(page).getByRole("heading", { name: "Novedades" }).waitFor();
    const notes = panel(page).locator('[data-slot="release-notes"]');
    expect(await notes.textContent()).toBe(update.notes);
    expect(await notes.locator("*").count()).toBe(0);
    expect(await page.title()).not.toBe("pwned");
    await settled(page);
    await s.screenshot(page, `${SHOTS}release-notes-view.png`);
    await panel(page).getByRole("button", { name: "Cerrar" }).click();
    await panel(page).waitFor({ state: "detached" });
    expect((await savedUi(page)).lastSeenReleaseVersion).toBe("0.1.4");

    // The next start opens nothing.
    await page.reload();
    await withoutBackground(page);
    await s.shell.waitForCall("app:version", 3);
    await settled(page);
    expect(await panel(page).count()).toBe(0);
    expectNoPolicyViolations(s);
  });

  it("turns a failed install into the error toast and announces the update again at the next check", async () => {
    const s = await session({
      storage: withAccount(),
      script: {
        "updater:check": { value: update },
        "updater:download_and_install": { error: "the signature of the installer does not verify" },
      },
    });
    await s.context.clock.install();
    const page = await s.open(routeHash("home"));
    await withoutBackground(page);
    await toast(page, "Actualización disponible").getByRole("button", { name: "Instalar" }).click();
    await toast(page, "Error al instalar la actualización").waitFor();
    await expect.poll(() => logged(s, "Error al actualizar")).toBe(true);
    expect(s.shell.calls("process:restart")).toEqual([]);

    await page.clock.fastForward("05:00");
    await toast(page, "Actualización disponible").waitFor();
    expectNoPolicyViolations(s);
  });
});
