import i18next from "i18next";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { toast } from "sonner";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeReply } from "../../../e2e/fake-shell.mjs";
import "../../i18n";
import { Toasts } from "../../components/Toasts";
import { shownDialogName, uiStore } from "../../stores/uiStore";
import {
  BACKGROUND_CHECK_INTERVAL_MS,
  createBackgroundUpdateCheck,
  showReleaseNotesOnce,
  UpdateWatcher,
} from "./UpdateWatcher";

const shell = installFakeShell(window);
const SCRIPTED = [
  "app:version",
  "updater:check",
  "updater:download_and_install",
  "process:restart",
];
const update = {
  version: "0.1.4",
  date: "2025-03-01T10:00:00Z",
  notes: "- Nuevo overlay\n- Correcciones",
};

beforeEach(async () => {
  toast.dismiss();
  shell.reset();
  for (const name of SCRIPTED) shell.script(name, undefined as unknown as FakeReply);
  uiStore.setState(uiStore.getInitialState(), true);
  await i18next.changeLanguage("es");
});
afterEach(async () => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  // A dismissed toast leaves the page on a timer of its own: it must be gone before the test's
  // page is, or its timer runs after the page has been torn down.
  toast.dismiss();
  await waitFor(() => expect(document.querySelector("[data-sonner-toast]")).toBeNull());
});

const settle = (ms = 30) => act(() => new Promise((resolve) => setTimeout(resolve, ms)));
// Waits for an outcome of shell replies, however busy the test run is.
const until = (check: () => void) => waitFor(check);
// Toasts on their way out (dismissed, still animating) are left out.
const toasts = () => [
  ...document.querySelectorAll('[data-sonner-toast]:not([data-removed="true"])'),
];
const toastTitles = () => toasts().map((t) => t.querySelector("[data-title]")?.textContent);

describe("background check", () => {
  it("announces a found update once, storing its notes and version", async () => {
    render(<Toasts />);
    shell.script("updater:check", { value: update });
    const check = createBackgroundUpdateCheck();
    await act(check);
    await until(() => expect(toastTitles()).toEqual(["Actualización disponible"]));
    screen.getByText("Nueva versión disponible.");
    screen.getByText("Instalar", { selector: "button" });
    expect(uiStore.getState().releaseNotes).toBe(update.notes);
    expect(uiStore.getState().releaseNotesVersion).toBe("0.1.4");

    // A later check finds a newer version while the first is announced: nothing more.
    shell.script("updater:check", { value: { ...update, version: "0.1.5", notes: "otra" } });
    await act(check);
    await settle();
    expect(toastTitles()).toEqual(["Actualización disponible"]);
    expect(uiStore.getState().releaseNotesVersion).toBe("0.1.4");
    expect(shell.callsTo("updater:download_and_install")).toEqual([]);
  });

  it("stores empty notes for an update without notes", async () => {
    render(<Toasts />);
    shell.script("updater:check", { value: { version: "0.1.4", date: null, notes: null } });
    await act(createBackgroundUpdateCheck());
    expect(uiStore.getState().releaseNotes).toBe("");
    expect(uiStore.getState().releaseNotesVersion).toBe("0.1.4");
  });

  it.each([
    ["no update", { value: null }, false],
    [
      "a failed check",
      { error: "error sending request for url (https://updates.example/update.json)" },
      true,
    ],
  ])("shows nothing after %s", async (_, reply, logged) => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    render(<Toasts />);
    shell.script("updater:check", reply);
    await act(createBackgroundUpdateCheck());
    await settle();
    expect(toasts()).toEqual([]);
    expect(uiStore.getState().releaseNotesVersion).toBeNull();
    expect(errors.mock.calls).toEqual(
      logged
        ? [["Failed to check for updates in background", (reply as { error: string }).error]]
        : [],
    );
  });

  it("installs from the toast without progress, reports it and restarts", async () => {
    render(<Toasts />);
    shell.script("updater:check", { value: update });
    shell.script("updater:download_and_install", { value: null, delayMs: 60 });
    await act(createBackgroundUpdateCheck());
    fireEvent.click(await screen.findByText("Instalar", { selector: "button" }));
    await until(() => expect(toastTitles()).toEqual(["Descargando actualización..."]));
    await until(() => expect(toastTitles()).toEqual(["Descarga completada. Reiniciando..."]));
    expect(shell.callsTo("updater:download_and_install").map((c) => c.args)).toEqual([
      { version: "0.1.4", channel: null },
    ]);
    expect(shell.callsTo("process:restart")).toHaveLength(1);
  });

  it.each([
    [
      "the install",
      "updater:download_and_install",
      "the signature of the installer does not verify",
      0,
    ],
    ["the restart", "process:restart", "could not start the new process", 1],
  ])(
    "turns a failure of %s into the error toast and announces the update again",
    async (_, operation, text, restarts) => {
      const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
      render(<Toasts />);
      shell.script("updater:check", { value: update });
      shell.script(operation, { error: text });
      const check = createBackgroundUpdateCheck();
      await act(check);
      fireEvent.click(await screen.findByText("Instalar", { selector: "button" }));
      await until(() => expect(toastTitles()).toEqual(["Error al instalar la actualización"]));
      expect(errors).toHaveBeenCalledWith("Error al actualizar", text);
      expect(shell.callsTo("process:restart")).toHaveLength(restarts);

      await act(check);
      await until(() => expect(toastTitles()).toContain("Actualización disponible"));
    },
  );

  it("uses the language active when it announces", async () => {
    await act(() => i18next.changeLanguage("en"));
    render(<Toasts />);
    shell.script("updater:check", { value: update });
    await act(createBackgroundUpdateCheck());
    await until(() => expect(toastTitles()).toEqual(["Update available"]));
    screen.getByText("New version available.");
    screen.getByText("Install", { selector: "button" });
  });
});

describe("UpdateWatcher", () => {
  it("checks at mount and every 300 s until the page ends", async () => {
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    const { unmount } = render(<UpdateWatcher />);
    await settle();
    expect(shell.callsTo("updater:check")).toHaveLength(1);
    act(() => vi.advanceTimersByTime(BACKGROUND_CHECK_INTERVAL_MS - 1));
    expect(shell.callsTo("updater:check")).toHaveLength(1);
    act(() => vi.advanceTimersByTime(1));
    expect(shell.callsTo("updater:check")).toHaveLength(2);
    act(() => vi.advanceTimersByTime(2 * BACKGROUND_CHECK_INTERVAL_MS));
    expect(shell.callsTo("updater:check")).toHaveLength(4);
    unmount();
    act(() => vi.advanceTimersByTime(BACKGROUND_CHECK_INTERVAL_MS));
    expect(shell.callsTo("updater:check")).toHaveLength(4);
  });

  it("opens the stored notes on the first start of their version", async () => {
    uiStore.setState({
      lastSeenReleaseVersion: "0.1.2",
      releaseNotesVersion: "0.1.3",
      releaseNotes: "Notas",
    });
    render(<UpdateWatcher />);
    await until(() => expect(shownDialogName(uiStore.getState())).toBe("releaseNotes"));
    expect(uiStore.getState().lastSeenReleaseVersion).toBe("0.1.3");
  });
});

describe("release notes after an update", () => {
  const stored = (lastSeen: string | null, notesVersion: string | null, notes: string | null) => ({
    lastSeenReleaseVersion: lastSeen,
    releaseNotesVersion: notesVersion,
    releaseNotes: notes,
  });

  it.each([
    ["a first start with nothing stored", stored(null, null, null), false],
    ["the first start of the noted version", stored("0.1.2", "0.1.3", "- Correcciones"), true],
    ["a first start whose notes were never marked", stored(null, "0.1.3", "- Correcciones"), true],
    ["a start of an already seen version", stored("0.1.3", "0.1.3", "- Correcciones"), false],
    ["empty notes", stored("0.1.2", "0.1.3", ""), false],
    ["notes of another version", stored("0.1.2", "0.1.4", "- Futuro"), false],
  ])("%s", async (_, state, opens) => {
    uiStore.setState(state);
    await showReleaseNotesOnce();
    const after = uiStore.getState();
    expect(shownDialogName(after)).toBe(opens ? "releaseNotes" : "none");
    if (opens) expect(after.releaseNotes).toBe(state.releaseNotes);
    expect(after.lastSeenReleaseVersion).toBe("0.1.3");
  });

  it("shows the notes exactly once", async () => {
    uiStore.setState(stored("0.1.2", "0.1.3", "- Correcciones"));
    await showReleaseNotesOnce();
    act(() => uiStore.getState().closeAllModals());
    await showReleaseNotesOnce();
    expect(shownDialogName(uiStore.getState())).toBe("none");
  });

  it("does nothing but log when the version is unknown", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    shell.script("app:version", { error: "operation refused" });
    uiStore.setState(stored("0.1.2", "0.1.3", "- Correcciones"));
    await showReleaseNotesOnce();
    expect(shownDialogName(uiStore.getState())).toBe("none");
    expect(uiStore.getState().lastSeenReleaseVersion).toBe("0.1.2");
    expect(errors).toHaveBeenCalledWith("Failed to check app version", "operation refused");
  });

  it("drops an answer that comes after its caller went away", async () => {
    uiStore.setState(stored("0.1.2", "0.1.3", "- Correcciones"));
    await showReleaseNotesOnce(() => false);
    expect(shownDialogName(uiStore.getState())).toBe("none");
    expect(uiStore.getState().lastSeenReleaseVersion).toBe("0.1.2");
  });
});
