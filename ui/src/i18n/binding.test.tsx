import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { useTranslation } from "react-i18next";
import translations from "./index";

function Label({ id }: { id: string }) {
  const { t, i18n } = useTranslation();
  return (
    <p data-testid={id}>
      {t("sidebar.home")} · {i18n.language}
    </p>
  );
}

afterEach(async () => {
  cleanup();
  await translations.changeLanguage("es");
});

it("starts on import, ready before any view renders", () => {
  expect(translations.isInitialized).toBe(true);
  expect(translations.t("common.loading", { lng: "es" })).toBe("Cargando...");
});

it("re-renders every mounted view in the new language at once", async () => {
  await act(() => translations.changeLanguage("es"));
  render(
    <>
      <Label id="first" />
      <Label id="second" />
    </>,
  );
  expect(screen.getByTestId("first").textContent).toBe("Inicio · es");

  await act(() => translations.changeLanguage("en"));
  expect(screen.getByTestId("first").textContent).toBe("Home · en");
  expect(screen.getByTestId("second").textContent).toBe("Home · en");
  expect(localStorage.getItem("i18nextLng")).toBe("en");
});
