import i18next from "i18next";
import { QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import "../../../i18n";
import { createQueryClient } from "../../../core/queryClient";
import type { AnalyticsData } from "../../../core/records/season";
import { appStore } from "../../../stores/appStore";
import { uiStore } from "../../../stores/uiStore";
import MemeReportView from "./MemeReportView";

const account = {
  puuid: "p-1",
  game_name: `<b>Ñandú & "Co"</b>`,
  tag_line: "LAN'",
  profile_icon_id: 1,
  summoner_level: 30,
};

const answer: AnalyticsData = {
  ranked_leagues: [
    {
      queue_type: "RANKED_SOLO_5x5",
      tier: "GOLD",
      rank: "II",
      league_points: 40,
      wins: 10,
      losses: 10,
      win_rate: 50,
    },
  ],
  ranked_summary: {
    total_ranked_games: 5,
    overall_win_rate: 60,
    combat_rating: 60,
    avg_kda: 2,
    avg_cs_per_min: 6,
    avg_gold_share: 20,
    avg_map_pressure: 50,
    avg_objective_participation: 50,
    avg_vision_efficiency: 20,
    benchmarks: { kda: 3, cs: 7, vision: 40, objectives: 50, gold: 20, pressure: 50 },
  },
  top_champions: [],
  recent_games: Array.from({ length: 5 }, (_, index) => ({
    id: `m${index}`,
    win: true,
    timestamp: Date.UTC(2025, 8, 1 + index),
    duration: 1800,
    champion_name: "Garen",
    kills: 5,
    deaths: 2,
    assists: 3,
    cs: 180,
    gold: 10000,
    total_damage_dealt_to_champions: 15000,
    vision_score: 20,
    score: 6,
    performance_rank: "A",
    role: "TOP",
    items: [],
  })),
  role_stats: [],
  raw_matchups: [],
};

function renderReport() {
  const client = createQueryClient();
  const year = appStore.getState().selectedYear;
  const split = appStore.getState().selectedSplit;
  client.setQueryData(["analytics", "la1", account.puuid, -1, year, split], answer);
  return render(
    <QueryClientProvider client={client}>
      <MemeReportView onClose={() => {}} />
    </QueryClientProvider>,
  );
}

beforeEach(async () => {
  await i18next.changeLanguage("es");
  uiStore.setState({ navigationStack: [{ name: "memeReport" }] });
  appStore.setState({ summonerData: account, selectedRegion: "la1", _hasHydrated: true });
});
afterEach(() => {
  vi.useRealTimers();
  document.querySelectorAll("iframe").forEach((frame) => frame.remove());
});

describe("joke report", () => {
  it("shows the name as text and the verdicts, and follows a language change while open", async () => {
    renderReport();
    expect(screen.getAllByText(/Ñandú & "Co"/).length).toBeGreaterThan(0);
    expect(document.querySelector("b")).toBeNull();
    const spanish = i18next.getFixedT("es");
    const english = i18next.getFixedT("en");
    screen.getByText(`"${spanish("memes.tiers.GOLD.II")}"`);
    expect(document.querySelector('[data-badge="vision-bad"]')!.textContent).toContain(
      spanish("memes.badges.vision.bad.label"),
    );
    screen.getByText(spanish("analytics.memeReport.clinicalLow"));
    expect(document.querySelector("[data-tally]")!.textContent).toBe("5V / 0D");

    await act(async () => {
      uiStore.getState().setLanguage("en");
      await waitFor(() => expect(i18next.language).toBe("en"));
    });
    await waitFor(() => screen.getByText(`"${english("memes.tiers.GOLD.II")}"`));
    expect(document.querySelector('[data-badge="vision-bad"]')!.textContent).toContain(
      english("memes.badges.vision.bad.label"),
    );
    screen.getByText(english("analytics.memeReport.clinicalLow"));
    screen.getByText(english("memes.winrate.smurf"));
  });

  it("exports through a hidden frame whose document holds the name escaped", async () => {
    renderReport();
    fireEvent.click(document.querySelector('[data-action="export-report"]')!);
    const frame = document.querySelector<HTMLIFrameElement>("iframe[data-print-frame]")!;
    expect(frame.getAttribute("sandbox")).not.toContain("allow-scripts");
    const html = frame.srcdoc;
    expect(html).toContain("&lt;b&gt;Ñandú &amp; &quot;Co&quot;&lt;/b&gt;");
    expect(html).toContain("#LAN&#39;");
    expect(html).not.toContain("<b>");
    expect(html).toContain(i18next.getFixedT("es")("memes.tiers.GOLD.II"));
    // The frame goes once it has printed; the test ends after that, with no timer left behind.
    await waitFor(() => expect(document.querySelector("iframe[data-print-frame]")).toBeNull());
  });

  it("renders nothing inside the panel until the answer is there", () => {
    appStore.setState({ summonerData: { ...account, puuid: "other" } });
    renderReport();
    expect(document.querySelector('[data-report="ready"]')).toBeNull();
  });
});
