import { fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import i18n from "../i18n";
import { act } from "react";
import { appStore, type SummonerData } from "../stores/appStore";
import { shownDialogName, uiStore } from "../stores/uiStore";
import { ModalHost } from "./ModalHost";
import { ViewErrorBoundary } from "./ViewErrorBoundary";
import { routes } from "./routes";

const account: SummonerData = {
  puuid: "p-1",
  game_name: "Vantrel",
  tag_line: "LAN",
  profile_icon_id: 1,
  summoner_level: 1,
};

// Draws an outside value as a child, as a view does with a text it read: an object fails.
function Name({ value }: { value: unknown }) {
  return <p>{value as string}</p>;
}

// React also reports a failed render to the window before the boundary takes it over.
const reported = (event: ErrorEvent) => event.preventDefault();
let errors: ReturnType<typeof vi.spyOn>;
beforeEach(async () => {
  await i18n.changeLanguage("en");
  appStore.setState(appStore.getInitialState(), true);
  appStore.getState().setSummoner(account, "la1");
  errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
  window.addEventListener("error", reported);
});
afterEach(() => {
  window.removeEventListener("error", reported);
  errors.mockRestore();
});

function renderAt(path: string, bad: unknown) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route
          path={routes.home.path}
          element={
            <ViewErrorBoundary view="home">
              <section data-view="home">home</section>
            </ViewErrorBoundary>
          }
        />
        <Route
          path={routes.history.path}
          element={
            <ViewErrorBoundary view="history">
              <section data-view="history">
                <Name value={bad} />
              </section>
            </ViewErrorBoundary>
          }
        />
      </Routes>
    </MemoryRouter>,
  );
}

describe("ViewErrorBoundary", () => {
  it.each([
    ["an object", { game_name: "x" }],
    ["an object with a toString member", { toString: 1 }],
  ])("shows the view's error state, marker kept, when a child draws %s", (_, bad) => {
    const { container } = renderAt(routes.history.path, bad);
    const view = container.querySelector("[data-view=history]");
    expect(view?.getAttribute("data-state")).toBe("error");
    expect(screen.getByRole("alert").textContent).toContain("This view could not be shown");
    expect(errors.mock.calls.flat().join(" ")).toContain("The history view failed to draw");
  });

  it("goes home from the error state and the home view draws", () => {
    const { container } = renderAt(routes.history.path, { a: 1 });
    fireEvent.click(screen.getByRole("button", { name: "Go home" }));
    expect(container.querySelector("[data-view=home]")?.textContent).toBe("home");
    expect(appStore.getState().summonerData).toEqual(account);
  });

  it("signs out from the error state", () => {
    renderAt(routes.history.path, { a: 1 });
    fireEvent.click(screen.getByRole("button", { name: "Sign out" }));
    expect(appStore.getState().summonerData).toBeNull();
  });

  it("draws what does not fail untouched", () => {
    const { container } = renderAt(routes.history.path, "Vantrel");
    expect(container.querySelector("[data-view=history]")?.textContent).toBe("Vantrel");
  });

  it("keeps a dialog view's failure inside the dialog, and going home closes it", () => {
    const { container } = render(
      <MemoryRouter initialEntries={[routes.history.path]}>
        <Routes>
          <Route path="*" element={<section data-view="history">history</section>} />
        </Routes>
        <ModalHost views={{ settings: { view: () => <Name value={{ a: 1 }} />, panel: "" } }} />
      </MemoryRouter>,
    );
    act(() => uiStore.getState().openDialog({ name: "settings" }));
    expect(screen.getByRole("alert").closest("[data-view=settings]")).not.toBeNull();
    expect(container.querySelector("[data-view=history]")?.textContent).toBe("history");
    fireEvent.click(screen.getByRole("button", { name: "Go home" }));
    expect(shownDialogName(uiStore.getState())).toBe("none");
  });
});
