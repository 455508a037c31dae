import { describe, expect, it } from "vitest";
import { useHarness, withAccount, routeHash } from "./harness";

const { session, expectNoPolicyViolations } = useHarness();

const savedLanguage = () =>
  JSON.parse(localStorage.getItem("quillmere-ui-storage") ?? "{}")?.state?.language;

describe("language", () => {
  it("starts in Spanish on an English system, and a choice made on the onboarding screen persists", async () => {
    const s = await session({ locale: "en-US" });
    const page = await s.open(routeHash("home"));
    await page.getByText("Para comenzar, busca tu invocador de League of Legends").waitFor();

    await page.getByRole("button", { name: "en", exact: true }).click();
    await page.getByText("To get started, search for your League of Legends summoner").waitFor();
    expect(await page.evaluate(savedLanguage)).toBe("en");

    await page.reload();
    await page.getByText("To get started, search for your League of Legends summoner").waitFor();
    expectNoPolicyViolations(s);
  });

  it("reaches an overlay page opened after the choice", async () => {
    const s = await session({ locale: "es-MX", storage: withAccount() });
    const main = await s.open(routeHash("home"));
    await main
      .getByRole("button", { name: "Log out" })
      .or(main.getByRole("button", { name: "Salir" }))
      .first()
      .waitFor();
    // The language as a previous session left it in the stored record, then the next start.
    await main.evaluate(() => {
      const record = JSON.parse(
        localStorage.getItem("quillmere-ui-storage") ?? '{"state":{},"version":0}',
      );
      record.state.language = "en";
      localStorage.setItem("quillmere-ui-storage", JSON.stringify(record));
    });
    await main.reload();
    await main.getByText("Home", { exact: true }).first().waitFor();

    const overlay = await s.open("overlay.html");
    await overlay.waitForLoadState("load");
    await expect.poll(() => overlay.evaluate(() => document.readyState)).toBe("complete");
    // The overlay has no interface store: its language is the translation library's cache,
    // which the main page keeps current.
    expect(await overlay.evaluate(() => localStorage.getItem("i18nextLng"))).toBe("en");
    expect(
      s.shell
        .calls()
        .filter((c) => c.page === "overlay")
        .map((c) => c.name),
    ).not.toContain("register_overlay_shortcut");
    expectNoPolicyViolations(s);
  });
});
