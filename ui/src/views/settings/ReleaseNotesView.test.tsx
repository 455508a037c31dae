import i18next from "i18next";
import { act, render } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import "../../i18n";
import { uiStore } from "../../stores/uiStore";
import { ReleaseNotesView } from "./ReleaseNotesView";

beforeEach(async () => {
  uiStore.setState(uiStore.getInitialState(), true);
  await i18next.changeLanguage("es");
});

describe("ReleaseNotesView", () => {
  it("shows the notes as plain text, markup included, with their line breaks", () => {
    const notes =
      '## 0.1.4\n<b>Nuevo</b> overlay <img src="x" onerror="window.__hit = 1">\n\n  - Correcciones';
    act(() => {
      uiStore.getState().setReleaseNotes(notes, "0.1.4");
      uiStore.getState().openDialog({ name: "releaseNotes" });
    });
    const { container, getByText } = render(<ReleaseNotesView />);
    getByText("Novedades");
    const shown = container.querySelector("pre")!;
    expect(shown.textContent).toBe(notes);
    expect(shown.children).toHaveLength(0);
    expect(container.querySelector("img, b")).toBeNull();
    expect((window as { __hit?: number }).__hit).toBeUndefined();
  });

  it("shows its title in English", async () => {
    await act(() => i18next.changeLanguage("en"));
    const { getByText } = render(<ReleaseNotesView />);
    getByText("Release Notes");
  });
});
