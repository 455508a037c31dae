import i18next from "i18next";
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { toast } from "sonner";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeReply } from "../../../e2e/fake-shell.mjs";
import "../../i18n";
import { Toasts } from "../../components/Toasts";
import { ModalHost } from "../../layout/ModalHost";
import { ReleaseNotesView } from "./ReleaseNotesView";
import { SettingsView } from "./SettingsView";
import { shownDialogName, uiStore } from "../../stores/uiStore";

const shell = installFakeShell(window);
const SCRIPTED = [
  "app:version",
  "window:set_size",
  "updater:check",
  "updater:download_and_install",
  "process:restart",
  "register_overlay_shortcut",
  "register_overlay_edit_shortcut",
];

beforeEach(async () => {
  toast.dismiss();
  shell.reset();
  for (const name of SCRIPTED) shell.script(name, undefined as unknown as FakeReply);
  shell.script("register_overlay_shortcut", { value: null });
  shell.script("register_overlay_edit_shortcut", { value: null });
  uiStore.setState(uiStore.getInitialState(), true);
  await i18next.changeLanguage("es");
});
afterEach(() => {
  act(() => uiStore.getState().closeAllModals());
  vi.restoreAllMocks();
});

const settle = (ms = 20) => act(() => new Promise((resolve) => setTimeout(resolve, ms)));
// Waits for an outcome of shell replies, however busy the test run is.
const until = (check: () => void) => waitFor(check);
const panel = () => document.querySelector<HTMLElement>('[data-slot="dialog-content"]')!;

async function openSettings() {
  render(
    <>
      <Toasts />
      <ModalHost
        views={{
          settings: { view: SettingsView, panel: "" },
          releaseNotes: { view: ReleaseNotesView, panel: "" },
        }}
      />
    </>,
  );
  act(() => uiStore.getState().openDialog({ name: "settings" }));
  await settle();
  return within(panel());
}

// Queries by text and attribute: role queries are slow in a busy jsdom run.
const button = (text: string | RegExp) =>
  screen.getByText(text, { selector: "button, button *" }).closest("button")!;
const alerts = () => [...panel().querySelectorAll('[role="alert"]')].map((e) => e.textContent);
const toastCount = () => document.querySelectorAll("[data-sonner-toast]").length;
// A recorder is named by its section title.
const recorder = (titleId: string) =>
  document.querySelector<HTMLButtonElement>(`button[aria-labelledby^="${titleId} "]`)!;
const OVERLAY = "settings-overlay-shortcut";
const EDIT = "settings-overlay-edit-shortcut";
const key = (type: "keyDown" | "keyUp", init: KeyboardEventInit) =>
  fireEvent[type](document.body, init);

describe("shortcut recorder", () => {
  it("shows the held modifiers, then stores and registers Control+Shift+K", async () => {
    const view = await openSettings();
    expect(recorder(OVERLAY).textContent).toBe("CommandOrControl+Space");
    fireEvent.click(recorder(OVERLAY));
    expect(recorder(OVERLAY).textContent).toBe("Presiona una combinación...");
    view.getByText("Mantén los modificadores y pulsa la tecla final · Esc para cancelar");

    key("keyDown", { key: "Control", ctrlKey: true });
    expect(recorder(OVERLAY).textContent).toBe("Control + ...");
    key("keyDown", { key: "Shift", ctrlKey: true, shiftKey: true });
    expect(recorder(OVERLAY).textContent).toBe("Control + Shift + ...");
    key("keyDown", { key: "K", code: "KeyK", ctrlKey: true, shiftKey: true });
    await settle();

    expect(uiStore.getState().overlayShortcut).toBe("Control+Shift+K");
    expect(recorder(OVERLAY).textContent).toBe("Control+Shift+K");
    expect(view.queryByText(/Esc para cancelar/)).toBeNull();
    expect(shell.callsTo("register_overlay_shortcut").map((c) => c.args)).toEqual([
      { shortcutStr: "Control+Shift+K" },
    ]);
    expect(shell.callsTo("register_overlay_edit_shortcut")).toEqual([]);
  });

  it("follows released modifiers on key-up", async () => {
    await openSettings();
    fireEvent.click(recorder(OVERLAY));
    key("keyDown", { key: "Control", ctrlKey: true });
    key("keyDown", { key: "Shift", ctrlKey: true, shiftKey: true });
    key("keyUp", { key: "Shift", ctrlKey: true });
    expect(recorder(OVERLAY).textContent).toBe("Control + ...");
    key("keyUp", { key: "Control" });
    expect(recorder(OVERLAY).textContent).toBe("Presiona una combinación...");
    expect(uiStore.getState().overlayShortcut).toBe("CommandOrControl+Space");
  });

  it.each([
    ["Escape", () => key("keyDown", { key: "Escape", ctrlKey: true })],
    ["a press elsewhere", () => fireEvent.mouseDown(screen.getByText("Idioma"))],
    ["a second press on the recorder", () => fireEvent.click(recorder(OVERLAY))],
  ])("%s stops recording and keeps the shortcut", async (_, stop) => {
    await openSettings();
    fireEvent.click(recorder(OVERLAY));
    key("keyDown", { key: "Alt", altKey: true });
    stop();
    await settle();
    expect(recorder(OVERLAY).textContent).toBe("CommandOrControl+Space");
    expect(screen.queryByText(/Esc para cancelar/)).toBeNull();
    expect(uiStore.getState().overlayShortcut).toBe("CommandOrControl+Space");
    expect(shell.callsTo("register_overlay_shortcut")).toEqual([]);
    // Recording is over: keys reach the page again.
    key("keyDown", { key: "J" });
    expect(uiStore.getState().overlayShortcut).toBe("CommandOrControl+Space");
  });

  it("takes Escape before the dialog does", async () => {
    await openSettings();
    fireEvent.click(recorder(EDIT));
    key("keyDown", { key: "Escape" });
    expect(shownDialogName(uiStore.getState())).toBe("settings");
    key("keyDown", { key: "Escape" });
    expect(shownDialogName(uiStore.getState())).toBe("none");
  });

  it("stores and registers a single key without modifiers as the edit shortcut", async () => {
    await openSettings();
    fireEvent.click(recorder(EDIT));
    key("keyDown", { key: "k", code: "KeyK" });
    await settle();
    expect(uiStore.getState().overlayEditShortcut).toBe("K");
    expect(uiStore.getState().overlayShortcut).toBe("CommandOrControl+Space");
    expect(shell.callsTo("register_overlay_edit_shortcut").map((c) => c.args)).toEqual([
      { shortcutStr: "K" },
    ]);
  });

  it.each([
    ["overlay", OVERLAY, "register_overlay_shortcut", "Error setting shortcut", "overlayShortcut"],
    [
      "edit",
      EDIT,
      "register_overlay_edit_shortcut",
      "Error setting edit shortcut",
      "overlayEditShortcut",
    ],
  ] as const)(
    "keeps a %s shortcut that the backend rejects and logs it",
    async (_, name, command, log, field) => {
      const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
      shell.script(command, { error: "Atajo no válido: Alt+AltGraph" });
      await openSettings();
      fireEvent.click(recorder(name));
      key("keyDown", { key: "AltGraph", altKey: true });
      await settle();
      expect(uiStore.getState()[field]).toBe("Alt+AltGraph");
      expect(recorder(name).textContent).toBe("Alt+AltGraph");
      await until(() => expect(errors).toHaveBeenCalledWith(log, "Atajo no válido: Alt+AltGraph"));
      expect(alerts()).toEqual([]);
    },
  );

  it("invites a recording when no shortcut is stored", async () => {
    uiStore.setState({ overlayShortcut: "" });
    await openSettings();
    expect(recorder(OVERLAY).textContent).toBe("Presiona para grabar");
  });
});

describe("language", () => {
  it("switches every text at once and stores the choice", async () => {
    const view = await openSettings();
    expect(button("Español").getAttribute("aria-pressed")).toBe("true");
    expect(button("Inglés").getAttribute("aria-pressed")).toBe("false");
    fireEvent.click(button("Inglés"));
    await settle();
    view.getByText("Settings");
    view.getByText("App adjustments");
    expect(button("English").getAttribute("aria-pressed")).toBe("true");
    expect(button("Spanish").getAttribute("aria-pressed")).toBe("false");
    expect(uiStore.getState().language).toBe("en");
    expect(i18next.language).toBe("en");
  });
});

describe("window size", () => {
  const sizeButtons = () =>
    [...panel().querySelectorAll("button")].filter((b) => /^\d{4} × /.test(b.textContent ?? ""));

  it("offers the six sizes in order and marks the stored one", async () => {
    uiStore.setState({ resolution: "1440x900" });
    await openSettings();
    expect(sizeButtons().map((b) => b.textContent)).toEqual([
      "1280 × 800",
      "1366 × 768",
      "1440 × 900",
      "1600 × 900",
      "1920 × 1080 (Full HD)",
      "2560 × 1440 (2K)",
    ]);
    expect(sizeButtons().map((b) => b.getAttribute("aria-pressed"))).toEqual([
      "false",
      "false",
      "true",
      "false",
      "false",
      "false",
    ]);
  });

  it("disables the sizes while the shell resizes, then stores the size", async () => {
    shell.script("window:set_size", { value: null, delayMs: 200 });
    await openSettings();
    fireEvent.click(button("1920 × 1080 (Full HD)"));
    await settle();
    expect(sizeButtons().every((b) => b.disabled)).toBe(true);
    expect(uiStore.getState().resolution).toBe("1280x800");
    await until(() => expect(uiStore.getState().resolution).toBe("1920x1080"));
    expect(shell.callsTo("window:set_size").map((c) => c.args)).toEqual([
      { width: 1920, height: 1080 },
    ]);
    expect(uiStore.getState().resolution).toBe("1920x1080");
    expect(sizeButtons().some((b) => b.disabled)).toBe(false);
    expect(button("1920 × 1080 (Full HD)").getAttribute("aria-pressed")).toBe("true");
  });

  it("shows a failure under the sizes and under the updater, and clears it on the next press", async () => {
    shell.script("window:set_size", [
      { match: { width: 2560 }, error: "window operation `window:set_size` is not allowed" },
      { value: null, delayMs: 60 },
    ]);
    await openSettings();
    fireEvent.click(button("2560 × 1440 (2K)"));
    await until(() =>
      expect(alerts()).toEqual([
        "window operation `window:set_size` is not allowed",
        "window operation `window:set_size` is not allowed",
      ]),
    );
    expect(uiStore.getState().resolution).toBe("1280x800");

    fireEvent.click(button("1366 × 768"));
    expect(alerts()).toEqual([]);
    await until(() => expect(uiStore.getState().resolution).toBe("1366x768"));
  });
});

describe("updater panel", () => {
  const checkButton = () => button(/^(Buscar Actualización|Buscando\.\.\.)$/);

  it("shows the running version, or keeps its first text when the shell cannot tell", async () => {
    const view = await openSettings();
    await view.findByText("v0.1.3");
    act(() => uiStore.getState().closeAllModals());
    await waitFor(() => expect(document.querySelector('[data-slot="dialog-content"]')).toBeNull());

    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    shell.script("app:version", { error: "operation refused" });
    act(() => uiStore.getState().openDialog({ name: "settings" }));
    await until(() => expect(errors).toHaveBeenCalled());
    within(panel()).getByText("v0.1.1");
    expect(errors).toHaveBeenCalledWith("Error getting app version:", "operation refused");
  });

  it("reads 'Buscando...' while checking and answers 'no update' with a blocking alert only", async () => {
    const alert = vi.spyOn(window, "alert").mockImplementation(() => undefined);
    shell.script("updater:check", { value: null, delayMs: 200 });
    await openSettings();
    fireEvent.click(checkButton());
    await settle();
    expect(checkButton().textContent).toBe("Buscando...");
    expect(checkButton().disabled).toBe(true);
    expect(panel().querySelector(".animate-spin")).not.toBeNull();
    await until(() => expect(alert).toHaveBeenCalledWith("La aplicación está actualizada."));
    expect(checkButton().textContent).toBe("Buscar Actualización");
    expect(checkButton().disabled).toBe(false);
    expect(panel().querySelector(".animate-spin")).toBeNull();
    expect(toastCount()).toBe(0);
    expect(shell.callsTo("updater:download_and_install")).toEqual([]);
  });

  it("installs a found update at once, logs its progress and restarts", async () => {
    const logs = vi.spyOn(console, "log").mockImplementation(() => undefined);
    shell.script("updater:check", {
      value: { version: "0.2.0", date: "2025-03-01T10:00:00Z", notes: "Notas" },
    });
    shell.script("updater:download_and_install", {
      value: null,
      channel: [
        { event: "Started", data: { content_length: 300 } },
        { event: "Progress", data: { chunk_length: 100 } },
        { event: "Progress", data: { chunk_length: 200 } },
        { event: "Finished", data: null },
      ],
    });
    await openSettings();
    fireEvent.click(checkButton());
    await until(() => expect(shell.callsTo("process:restart")).toHaveLength(1));

    expect(logs.mock.calls.map((c) => c.join(" "))).toEqual([
      "Found update 0.2.0 from 2025-03-01T10:00:00Z",
      "Started downloading 300 bytes",
      "Downloaded 100 from 300",
      "Downloaded 300 from 300",
      "Download finished",
    ]);
    const [download] = shell.callsTo("updater:download_and_install");
    expect(download.args.version).toBe("0.2.0");
    expect(Number.isSafeInteger(download.args.channel)).toBe(true);
    expect(shell.callsTo("process:restart")).toHaveLength(1);
    // The manual path keeps no notes for later.
    expect(uiStore.getState().releaseNotes).toBeNull();
  });

  it.each([
    [
      "the check",
      "updater:check",
      { error: "error sending request for url (https://updates.example/update.json)" },
    ],
    [
      "the install",
      "updater:download_and_install",
      { error: "the signature of the installer does not verify" },
    ],
    ["the restart", "process:restart", { error: "could not start the new process" }],
  ])("shows a failure of %s under the sizes and under the updater", async (_, operation, reply) => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(console, "log").mockImplementation(() => undefined);
    shell.script("updater:check", { value: { version: "0.2.0", date: null, notes: null } });
    shell.script(operation, reply as FakeReply);
    await openSettings();
    fireEvent.click(checkButton());
    await until(() => expect(alerts()).toEqual([reply.error, reply.error]));
    expect(errors).toHaveBeenCalledWith(reply.error);
    expect(checkButton().textContent).toBe("Buscar Actualización");
    expect(toastCount()).toBe(0);
  });

  it("offers the stored release notes, opening them over the settings", async () => {
    const view = await openSettings();
    expect(view.queryByText("Ver Novedades")).toBeNull();
    act(() => uiStore.getState().setReleaseNotes("- Nuevo overlay\n- Correcciones", "0.1.4"));
    fireEvent.click(button("Ver Novedades"));
    await settle();
    expect(uiStore.getState().navigationStack).toEqual([
      { name: "settings" },
      { name: "releaseNotes" },
    ]);
    expect(panel().querySelector('[data-slot="release-notes"]')?.textContent).toBe(
      "- Nuevo overlay\n- Correcciones",
    );
    fireEvent.keyDown(document.body, { key: "Escape" });
    await settle();
    expect(shownDialogName(uiStore.getState())).toBe("settings");
  });

  it("treats empty notes as none", async () => {
    uiStore.setState({ releaseNotes: "", releaseNotesVersion: "0.1.4" });
    const view = await openSettings();
    expect(view.queryByText("Ver Novedades")).toBeNull();
  });
});

describe("closing", () => {
  it.each([
    ["the settings view", () => undefined],
    [
      "the release notes opened over it",
      () => uiStore.getState().openDialog({ name: "releaseNotes" }),
    ],
  ])("the close button of %s closes every modal view", async (_, more) => {
    await openSettings();
    act(more);
    await settle();
    fireEvent.click(within(panel()).getByTitle("Cerrar"));
    expect(shownDialogName(uiStore.getState())).toBe("none");
    expect(uiStore.getState().navigationStack).toEqual([]);
  });
});
