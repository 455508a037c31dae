// The generated peer answers drive the real pages: a chosen account's season, history and
// timelines come from the simulators' files, and a point of the scripted match feeds the live
// view.
import { describe, expect, it } from "vitest";
import {
  leaveSample,
  liveScript,
  peerAccount,
  peerAccounts,
  peerFile,
  peersScript,
  shotPath,
  useHarness,
  withAccount,
  routeHash,
} from "./harness";

const { session, expectNoPolicyViolations } = useHarness();

const demo = peerAccounts.find((account) => account.game_name === "Vantrel") ?? peerAccounts[0];

describe("generated peer answers in the pages", () => {
  it("serves the account's season to the home view", async () => {
    const s = await session({
      storage: withAccount(peerAccount(demo.slug), demo.region),
      script: peersScript(demo.slug),
    });
    const page = await s.open(routeHash("home"));
    await page.locator('[data-view="home"]').waitFor();
    const call = await s.shell.waitForCall("get_dashboard", 1, 30_000);
    expect(call.args).toMatchObject({ region: demo.region, puuid: demo.puuid });
    const games =
      peerFile<{ recent_games: { champion_name: string }[] }>(`${demo.slug}/dashboard.json`)
        ?.recent_games ?? [];
    expect(games.length).toBeGreaterThan(0);
    await page.getByText(demo.game_name).first().waitFor();
    await s.screenshot(page, shotPath("peers-home"));
    expect(s.consoleMessages.filter((m) => m.type === "pageerror")).toEqual([]);
    expectNoPolicyViolations(s);
  });

  it("answers the live view at a point of the scripted match", async () => {
    const s = await session({
      storage: withAccount(peerAccount(demo.slug), demo.region),
      script: liveScript("picks"),
    });
    const page = await s.open(routeHash("live"));
    await page.locator('[data-view="live"]').waitFor();
    await leaveSample(page);
    const call = await s.shell.waitForCall("get_champ_select", 1, 30_000);
    expect(call.args).toMatchObject({ region: demo.region });
    expect(s.consoleMessages.filter((m) => m.type === "pageerror")).toEqual([]);
    expectNoPolicyViolations(s);
  });
});
