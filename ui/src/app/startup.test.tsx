import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { act, render, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell } from "../../e2e/fake-shell.mjs";
import { appStore } from "../stores/appStore";
import { uiStore } from "../stores/uiStore";
import { refreshStaticDataVersion, useStartupEffects } from "./startup";

const shell = installFakeShell(window);

beforeAll(async () => {
  await i18next.use(initReactI18next).init({ lng: "es", fallbackLng: "es", resources: {} });
});
beforeEach(() => {
  shell.reset();
  appStore.setState(appStore.getInitialState(), true);
  uiStore.setState(uiStore.getInitialState(), true);
  vi.stubGlobal(
    "fetch",
    vi.fn(async () => new Response("[]")),
  );
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function serveVersions(body: string | Error) {
  vi.stubGlobal(
    "fetch",
    vi.fn(async () => {
      if (body instanceof Error) throw body;
      return new Response(body);
    }),
  );
}

describe("refreshStaticDataVersion", () => {
  it.each([
    ["the newest of a list", '["15.24.1","15.23.1"]', "15.24.1", false],
    ["an empty list", "[]", "14.5.1", false],
    ["a record", '{"v":"15.1.1"}', "14.5.1", false],
    ["a first element that is no version", '["../x","15.1.1"]', "14.5.1", false],
    ["a body that is not JSON", "<html>", "14.5.1", true],
    ["no network", new TypeError("Failed to fetch"), "14.5.1", true],
  ])("keeps %s", async (_, body, kept, logged) => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    serveVersions(body);
    await refreshStaticDataVersion();
    expect(appStore.getState().dataDragonVersion).toBe(kept);
    expect(errors.mock.calls.length > 0).toBe(logged);
    if (logged) expect(errors.mock.calls[0][0]).toBe("Error fetching Data Dragon version:");
  });
});

function Probe() {
  useStartupEffects();
  return null;
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 10)));

describe("start-up effects", () => {
  it("registers both stored shortcuts and again when one changes", async () => {
    render(<Probe />);
    await waitFor(() =>
      expect(shell.callsTo("register_overlay_shortcut").map((c) => c.args)).toEqual([
        { shortcutStr: "CommandOrControl+Space" },
      ]),
    );
    await waitFor(() =>
      expect(shell.callsTo("register_overlay_edit_shortcut").map((c) => c.args)).toEqual([
        { shortcutStr: "CommandOrControl+Shift+Space" },
      ]),
    );
    await act(async () => uiStore.getState().setOverlayShortcut("Alt+O"));
    await waitFor(() =>
      expect(shell.callsTo("register_overlay_shortcut").at(-1)?.args).toEqual({
        shortcutStr: "Alt+O",
      }),
    );
    await settle();
    expect(shell.callsTo("register_overlay_edit_shortcut")).toHaveLength(1);
  });

  it("skips an empty shortcut", async () => {
    uiStore.setState({ overlayShortcut: "" });
    render(<Probe />);
    await waitFor(() => expect(shell.callsTo("register_overlay_edit_shortcut")).toHaveLength(1));
    await settle();
    expect(shell.callsTo("register_overlay_shortcut")).toHaveLength(0);
  });

  it("logs a refused shortcut and keeps it", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    shell.script("register_overlay_shortcut", { error: "Atajo no válido: Foo+" });
    shell.script("register_overlay_edit_shortcut", { error: "Atajo no válido: Bar+" });
    render(<Probe />);
    await waitFor(() =>
      expect(errors.mock.calls).toContainEqual([
        "Error registrando el atajo global del overlay:",
        "Atajo no válido: Foo+",
      ]),
    );
    await waitFor(() =>
      expect(errors.mock.calls).toContainEqual([
        "Error registrando el atajo de edición del overlay:",
        "Atajo no válido: Bar+",
      ]),
    );
    expect(uiStore.getState().overlayShortcut).toBe("CommandOrControl+Space");
    shell.script("register_overlay_shortcut", { value: null });
    shell.script("register_overlay_edit_shortcut", { value: null });
  });

  it("makes the stored language active over a detected one", async () => {
    await i18next.changeLanguage("en-US");
    render(<Probe />);
    await waitFor(() => expect(i18next.language).toBe("es"));
  });
});
