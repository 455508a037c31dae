import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { es } from "../../i18n/es";
import { shownDialogName, uiStore } from "../../stores/uiStore";
import { CombatRatingView } from "./CombatRatingView";

const summary = {
  combat_rating: 80,
  avg_kda: 4.2,
  avg_cs_per_min: 3.5,
  avg_vision_efficiency: 20,
  avg_objective_participation: 50,
  avg_gold_share: 30,
  avg_map_pressure: 45,
  benchmarks: { kda: 3, cs: 7, vision: 40, objectives: 50, gold: 25, pressure: 60 },
};

beforeAll(async () => {
  await i18next
    .use(initReactI18next)
    .init({ lng: "es", fallbackLng: "es", resources: { es: { translation: es } } });
});
beforeEach(() => uiStore.setState(uiStore.getInitialState(), true));
afterEach(cleanup);

describe("combat rating view", () => {
  it("renders nothing without a summary", () => {
    const { container } = render(<CombatRatingView />);
    expect(container.innerHTML).toBe("");
  });

  it("shows the grade, the rows and the trend box", () => {
    uiStore.getState().openDialog({ name: "combatRating", summary: summary });
    render(<CombatRatingView />);
    expect(screen.getByTestId("combat-grade").textContent).toBe("A+");
    expect(screen.getAllByText("100pts")).toHaveLength(3);
    expect(screen.getByTestId("trend-strong").textContent).toContain("Participación");
    expect(screen.getByTestId("trend-weak").textContent).toContain("Eficiencia");
  });

  it("keeps one description open; a press outside the cards closes it", () => {
    uiStore.getState().openDialog({ name: "combatRating", summary: summary });
    render(<CombatRatingView />);
    fireEvent.click(screen.getByLabelText("Ayuda: KDA (Ratio de Combate)"));
    expect(screen.getAllByTestId("category-help")).toHaveLength(1);
    fireEvent.click(screen.getByLabelText("Ayuda: CS por Minuto"));
    const open = screen.getAllByTestId("category-help");
    expect(open).toHaveLength(1);
    expect(open[0].closest("[data-category]")?.getAttribute("data-category")).toBe("cs");
    fireEvent.mouseDown(screen.getByLabelText("Ayuda: CS por Minuto"));
    expect(screen.getAllByTestId("category-help")).toHaveLength(1);
    fireEvent.mouseDown(document.body);
    expect(screen.queryByTestId("category-help")).toBeNull();
  });

  it("goes back with the store's back action", () => {
    uiStore.getState().openDialog({ name: "scoringHelp" });
    uiStore.getState().openDialog({ name: "combatRating", summary: summary });
    render(<CombatRatingView />);
    fireEvent.click(screen.getByText("Volver al análisis"));
    expect(shownDialogName(uiStore.getState())).toBe("scoringHelp");
  });
});
