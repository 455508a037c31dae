import i18next from "i18next";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { initTranslations } from "./index";

const cacheKey = "i18nextLng";

function setBrowserLanguages(languages: string[]) {
  Object.defineProperty(navigator, "languages", { configurable: true, get: () => languages });
  Object.defineProperty(navigator, "language", { configurable: true, get: () => languages[0] });
}

function clearCookies() {
  for (const cookie of document.cookie.split(";")) {
    const name = cookie.split("=")[0].trim();
    if (name) document.cookie = `${name}=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/`;
  }
}

const start = () => initTranslations(i18next.createInstance());

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  clearCookies();
});

afterEach(() => {
  // Drop the stubs so the prototype's getters answer again.
  delete (navigator as { languages?: unknown }).languages;
  delete (navigator as { language?: unknown }).language;
  history.replaceState(null, "", "/");
  document.documentElement.removeAttribute("lang");
});

describe("language at start", () => {
  it.each([
    [null, ["en-US", "en"], "en-US", "Loading..."],
    [null, ["es-ES", "es"], "es-ES", "Cargando..."],
    [null, ["fr-FR", "fr"], "fr-FR", "Cargando..."],
    [null, [], "es", "Cargando..."],
    ["en", ["es-ES", "es"], "en", "Loading..."],
    ["es", ["en-US", "en"], "es", "Cargando..."],
    ["en-GB", ["es-ES"], "en-GB", "Loading..."],
  ])(
    "with the cache %j and the browser's %j starts in %s (%j)",
    (cached, browser, expected, text) => {
      if (cached) localStorage.setItem(cacheKey, cached);
      setBrowserLanguages(browser);
      const translations = start();
      expect(translations.isInitialized).toBe(true);
      expect(translations.language).toBe(expected);
      expect(translations.t("common.loading")).toBe(text);
    },
  );

  it("stores the detected language in the cache", () => {
    setBrowserLanguages(["en-US", "en"]);
    start();
    expect(localStorage.getItem(cacheKey)).toBe("en-US");
  });

  it("reads neither the query string, a cookie, session storage nor the page's lang", () => {
    history.replaceState(null, "", "/?lng=en");
    document.cookie = "i18next=en; path=/";
    sessionStorage.setItem(cacheKey, "en");
    document.documentElement.setAttribute("lang", "en");
    setBrowserLanguages(["es-ES"]);
    expect(start().language).toBe("es-ES");
  });
});

describe("changing the language", () => {
  it("writes every change to the cache, so the next start uses it", async () => {
    setBrowserLanguages(["es-ES", "es"]);
    const mainPage = start();
    await mainPage.changeLanguage("en");
    expect(localStorage.getItem(cacheKey)).toBe("en");
    await mainPage.changeLanguage("es");
    expect(localStorage.getItem(cacheKey)).toBe("es");
    await mainPage.changeLanguage("en");

    const nextStart = start();
    expect(nextStart.language).toBe("en");
    expect(nextStart.t("sidebar.home")).toBe("Home");
  });

  it("keeps the language in local storage only", async () => {
    setBrowserLanguages(["es-ES"]);
    await start().changeLanguage("en");
    expect(document.cookie).not.toContain("i18next");
    expect(sessionStorage.getItem(cacheKey)).toBeNull();
  });

  it("leaves an instance that started already as it is", async () => {
    setBrowserLanguages(["es-ES"]);
    const translations = start();
    await translations.changeLanguage("en");
    expect(initTranslations(translations)).toBe(translations);
    expect(translations.language).toBe("en");
  });
});
