import { describe, expect, it } from "vitest";
import { useHarness, withAccount, STATE_DEADLINE_MS, routeHash } from "./harness";

const { session, expectNoPolicyViolations } = useHarness();

describe("outside services unreachable", () => {
  it("the main page still starts, on system fonts and the stored static-data version", async () => {
    const s = await session({ outside: "offline", storage: withAccount() });
    const page = await s.open(routeHash("home"));
    await page.locator('[data-view="home"]').waitFor();
    await expect
      .poll(
        () =>
          s.consoleMessages.some((m) => m.text.startsWith("Error fetching Data Dragon version:")),
        { timeout: STATE_DEADLINE_MS },
      )
      .toBe(true);
    const fonts = await page.evaluate(async () => {
      await document.fonts.ready;
      return { faces: document.fonts.size, family: getComputedStyle(document.body).fontFamily };
    });
    expect(fonts.faces).toBe(0); // the font service's style sheet never arrived
    expect(fonts.family).toMatch(/sans-serif$/);
    const version = await page.evaluate(
      () => JSON.parse(localStorage.getItem("quillmere-storage")!).state.dataDragonVersion,
    );
    expect(version).toBe("14.5.1");
    expect(s.consoleMessages.filter((m) => m.type === "pageerror")).toEqual([]);
    expectNoPolicyViolations(s);
  });

  it("the onboarding screen works offline", async () => {
    const s = await session({
      outside: "offline",
      script: { get_summoner: { error: "Backend error: transport" } },
    });
    const page = await s.open(routeHash("home"));
    const field = page.getByPlaceholder("Ejemplo: Vantrel#KR1");
    await field.fill("Vantrel#LAN");
    await field.press("Enter");
    await page.getByText("Error: Backend error: transport").waitFor();
    expectNoPolicyViolations(s);
  });
});
