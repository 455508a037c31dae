import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import type { FakeReply } from "./fake-shell.mjs";
import {
  appRecord,
  shotPath,
  uiRecord,
  useHarness,
  vantrel,
  type Account,
  routeHash,
} from "./harness";

const { session, expectNoPolicyViolations } = useHarness();

const irina: Account = {
  puuid: "irina-puuid-RU1",
  game_name: "Ирина",
  tag_line: "RU1",
  profile_icon_id: 5210,
  summoner_level: 140,
};
const zoe: Account = {
  puuid: "zoe-puuid-EUW",
  game_name: "Zoë Ångström",
  tag_line: "EUW",
  profile_icon_id: 3322,
  summoner_level: 97,
};

const riotIdField = (page: Page) => page.getByPlaceholder(/Ejemplo: |Example: /);
const onboarding = (page: Page) => page.getByTestId("onboarding");

async function search(page: Page, text: string) {
  await riotIdField(page).fill(text);
  await riotIdField(page).press("Enter");
}

describe("onboarding", () => {
  it("checks the Riot ID before asking, and keeps the text when nobody is found", async () => {
    const s = await session({ script: { get_summoner: { value: null } } });
    const page = await s.open(routeHash("home"));
    await riotIdField(page).waitFor();
    await s.screenshot(page, shotPath("onboarding-es"));

    await search(page, "Vantrel");
    await page.getByText("Falta el #TAG (ejemplo: Vantrel#KR1)").waitFor();
    await s.screenshot(page, shotPath("onboarding-error"));
    await search(page, "#LAN");
    await page.getByText("Formato inválido. Usa: Nombre#TAG").waitFor();
    expect(s.shell.calls("get_summoner")).toEqual([]);

    await search(page, "Nadie#LAN");
    await s.waitForToast("No se encontró el invocador. Verifica el nombre y tag.");
    expect(await riotIdField(page).inputValue()).toBe("Nadie#LAN");
    expect(s.shell.calls("get_summoner")).toHaveLength(1);
    expectNoPolicyViolations(s);
  });

  it("covers the window until a searched account is found, then shows it in the sidebar", async () => {
    let answer = (_: FakeReply) => {};
    const answered = new Promise<FakeReply>((resolve) => (answer = resolve));
    const s = await session({ script: { get_summoner: () => answered } });
    const page = await s.open(routeHash("history"));
    await search(page, "  Vantrel#LAN ");
    await page.getByText("Buscando invocador...").waitFor();
    expect(await riotIdField(page).isDisabled()).toBe(true);
    await s.screenshot(page, shotPath("onboarding-searching"));
    answer({ value: vantrel });
    await s.waitForToast("¡Bienvenido, Vantrel!");
    await onboarding(page).waitFor({ state: "detached" });
    expect(s.shell.calls("get_summoner").map((c) => c.args)).toEqual([
      { region: "la1", gameName: "Vantrel", tagLine: "LAN" },
    ]);
    await page.getByTestId("profile").getByText("Vantrel").waitFor();
    await s.screenshot(page, shotPath("home-after-search"));
    expect(new URL(page.url()).hash).toBe(routeHash("history"));
    expectNoPolicyViolations(s);
  });

  it("searches on the chosen region and reports a rejection as text", async () => {
    const rejection = "Backend error: 503 Service Unavailable <b>x</b>";
    const s = await session({ script: { get_summoner: { error: rejection } } });
    const page = await s.open(routeHash("home"));
    await onboarding(page).getByRole("combobox").click();
    await page.getByRole("option", { name: /#EUW/ }).click();
    await search(page, "Zoë Ångström#EUW");
    await s.waitForToast(`Error: ${rejection}`);
    expect(s.shell.calls("get_summoner")[0].args).toEqual({
      region: "euw1",
      gameName: "Zoë Ångström",
      tagLine: "EUW",
    });
    await expect
      .poll(() => s.consoleMessages.some((m) => m.text.startsWith("Error al buscar invocador:")))
      .toBe(true);
    await expect(onboarding(page).isVisible()).resolves.toBe(true);
    expectNoPolicyViolations(s);
  });

  it("offers recent accounts without a request, newest first, and again after a logout", async () => {
    const s = await session({
      storage: {
        ...appRecord({
          recentAccounts: [
            { data: zoe, region: "euw1" },
            { data: irina, region: "ru" },
            { data: vantrel, region: "la1" },
          ],
        }),
        ...uiRecord({ language: "en" }),
      },
    });
    const page = await s.open(routeHash("home"));
    const recent = page.getByTestId("recent-accounts").getByRole("button");
    await recent.first().waitFor();
    expect(await recent.allInnerTexts()).toEqual([
      expect.stringContaining("Zoë Ångström#EUW"),
      expect.stringContaining("Ирина#RU1"),
      expect.stringContaining("Vantrel#LAN"),
    ]);
    await s.screenshot(page, shotPath("onboarding-recent-en"));

    await recent.nth(1).click();
    await onboarding(page).waitFor({ state: "detached" });
    expect(s.shell.calls("get_summoner")).toEqual([]);

    await page.getByRole("button", { name: "Log out" }).click();
    await recent.first().waitFor();
    expect(await recent.first().innerText()).toContain("Ирина#RU1");
    expect(await riotIdField(page).inputValue()).toBe("");
    expectNoPolicyViolations(s);
  });

  it("is the window's drag region outside its content; the exit closes the window", async () => {
    const s = await session();
    const page = await s.open(routeHash("home"));
    await riotIdField(page).waitFor();
    await page.mouse.click(40, 700);
    await s.shell.waitForCall("window:start_dragging");
    await riotIdField(page).click();
    await page.getByText("Riot ID (Nombre#TAG)").click();
    expect(s.shell.calls("window:start_dragging")).toHaveLength(1);
    await onboarding(page).getByRole("button", { name: "Salir" }).click();
    await s.shell.waitForCall("window:close");
    expectNoPolicyViolations(s);
  });

  it("stacks its two columns on a narrow window", async () => {
    const s = await session({
      viewport: { width: 700, height: 900 },
      storage: appRecord({ recentAccounts: [{ data: vantrel, region: "la1" }] }),
    });
    const page = await s.open(routeHash("home"));
    await riotIdField(page).waitFor();
    const heading = await page.getByRole("heading", { name: /quillmere/i }).boundingBox();
    const field = await riotIdField(page).boundingBox();
    expect(field!.y).toBeGreaterThan(heading!.y + heading!.height);
    await s.screenshot(page, shotPath("onboarding-narrow"));
  });
});
