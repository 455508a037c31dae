// The joke report's figures and its print record, derived from the analytics answer, the
// chosen account and the season selection.
import type { MatchSummary } from "../../../core/records/matches";
import type { AnalyticsData, RankedLeague } from "../../../core/records/season";
import { seasonLabel } from "../../../layout/season";
import { impactIndex } from "../charts/indices";
import { finite, textOrNumber } from "../../../core/records/read";
import {
  computeBehaviorBadges,
  matchMeme,
  tierMeme,
  winRateMeme,
  type BehaviorBadge,
  type Translator,
} from "./memes";
import type { TranslationKey } from "../../../i18n/keys";

export const SOLO_QUEUE = "RANKED_SOLO_5x5";

export interface ReportFigures {
  lastTwenty: MatchSummary[];
  // Percent of the bar area, 32 to 100.
  barHeights: number[];
  winRate: number;
  avgKda: number;
  winsRecent: number;
  lossesRecent: number;
  solo: RankedLeague | undefined;
}

export function reportFigures(answer: Partial<AnalyticsData> | null | undefined): ReportFigures {
  const games = Array.isArray(answer?.recent_games)
    ? answer.recent_games.filter((game) => game && typeof game === "object")
    : [];
  const lastTwenty = games.slice(0, 20);
  const impacts = lastTwenty.map(impactIndex);
  const top = Math.max(1, ...impacts);
  const winsRecent = lastTwenty.filter((game) => game.win === true).length;
  const solo = Array.isArray(answer?.ranked_leagues)
    ? answer.ranked_leagues.find((league) => league?.queue_type === SOLO_QUEUE)
    : undefined;
  return {
    lastTwenty,
    barHeights: impacts.map((impact) => 32 + Math.min(1, Math.max(0, impact) / top) * 68),
    winRate: finite(answer?.ranked_summary?.overall_win_rate),
    avgKda: finite(answer?.ranked_summary?.avg_kda),
    winsRecent,
    lossesRecent: lastTwenty.length - winsRecent,
    solo,
  };
}

export function clinicalKey(winsRecent: number): TranslationKey {
  if (winsRecent >= 12) return "analytics.memeReport.clinicalHigh";
  if (winsRecent <= 8) return "analytics.memeReport.clinicalLow";
  return "analytics.memeReport.clinicalNeutral";
}

const kdaMemeKey = (avgKda: number): TranslationKey =>
  avgKda > 3 ? "analytics.memeReport.kdaPlayer" : "analytics.memeReport.kdaFail";

export interface RankTexts {
  rankText: string;
  rankLine: string;
  leagueMeme: string;
}

function rankTexts(solo: RankedLeague | undefined, translator: Translator): RankTexts {
  if (!solo) {
    const verdict = translator.t("memes.tiers.default");
    return {
      rankText: translator.t("analytics.memeReport.unranked"),
      rankLine: verdict,
      leagueMeme: verdict,
    };
  }
  return {
    rankText: `${textOrNumber(solo.tier)} ${textOrNumber(solo.rank)}`,
    rankLine: `${finite(solo.league_points)} LP • ${finite(solo.win_rate)}% WR`,
    leagueMeme: tierMeme(solo.tier, solo.rank, translator),
  };
}

export interface PrintBadge {
  label: string;
  description: string;
  isPositive: boolean;
}

export interface PrintGame {
  win: boolean;
  champion: string;
  kda: string;
  meme: string;
}

export interface MemeReportData {
  title: string;
  playerName: string;
  tagLine: string;
  seasonLabel: string;
  forensicLabel: string;
  survivalLabel: string;
  winRate: number;
  winRateMeme: string;
  socialStatus: string;
  rankText: string;
  rankSub: string;
  leagueMeme: string;
  violenceLabel: string;
  kda: number;
  kdaMeme: string;
  behaviorTitle: string;
  badges: PrintBadge[];
  noTraits: string;
  disclaimer: string;
  recentTitle: string;
  winLetter: string;
  lossLetter: string;
  winsRecent: number;
  lossesRecent: number;
  games: PrintGame[];
  clinicalText: string;
  footerText: string;
  brand: string;
}

export const kdaText = (game: Partial<MatchSummary>) =>
  `${finite(game.kills)}/${finite(game.deaths)}/${finite(game.assists)}`;

// The footer's date and time in the web view's own short forms, not the interface language.
export function footerStamp(now: Date): { date: string; time: string } {
  return {
    date: now.toLocaleDateString(),
    time: now.toLocaleTimeString(undefined, { timeStyle: "short" }),
  };
}

export interface ReportInputs {
  answer: Partial<AnalyticsData>;
  playerName: string;
  tagLine: string;
  year: number;
  split: number;
  translator: Translator;
  now?: Date;
}

export interface ReportModel {
  figures: ReportFigures;
  badges: BehaviorBadge[];
  season: string;
  winRateMeme: string;
  rank: RankTexts;
  kdaMeme: string;
  clinicalText: string;
  gameMemes: string[];
}

// Every text of the view in the translator's language; rebuilt on each language change.
export function reportModel({ answer, year, split, translator }: ReportInputs): ReportModel {
  const figures = reportFigures(answer);
  const { t } = translator;
  return {
    figures,
    badges: computeBehaviorBadges(answer.recent_games, answer.ranked_summary, t),
    season: seasonLabel(year, split, " • "),
    winRateMeme: winRateMeme(figures.winRate, t),
    rank: rankTexts(figures.solo, translator),
    kdaMeme: t(kdaMemeKey(figures.avgKda)),
    clinicalText: t(clinicalKey(figures.winsRecent)),
    gameMemes: figures.lastTwenty.map((game) => matchMeme(game, t)),
  };
}

export function memeReportData(
  inputs: ReportInputs,
  model: ReportModel = reportModel(inputs),
): MemeReportData {
  const { t } = inputs.translator;
  const { figures } = model;
  const stamp = footerStamp(inputs.now ?? new Date());
  return {
    title: t("analytics.memeReport.title"),
    playerName: inputs.playerName,
    tagLine: inputs.tagLine,
    seasonLabel: model.season,
    forensicLabel: t("analytics.memeReport.forensicAnalysis"),
    survivalLabel: t("analytics.memeReport.survivalLabel"),
    winRate: figures.winRate,
    winRateMeme: model.winRateMeme,
    socialStatus: t("analytics.memeReport.socialStatus"),
    rankText: model.rank.rankText,
    rankSub: model.rank.rankLine,
    leagueMeme: model.rank.leagueMeme,
    violenceLabel: t("analytics.memeReport.violenceLabel"),
    kda: figures.avgKda,
    kdaMeme: model.kdaMeme,
    behaviorTitle: t("analytics.memeReport.behaviorDiagnosis"),
    badges: model.badges.map(({ label, description, isPositive }) => ({
      label,
      description,
      isPositive,
    })),
    noTraits: t("analytics.memeReport.noTraits"),
    disclaimer: t("analytics.memeReport.disclaimer"),
    recentTitle: t("analytics.memeReport.recentTrauma"),
    winLetter: t("analytics.memeReport.winLetter"),
    lossLetter: t("analytics.memeReport.lossLetter"),
    winsRecent: figures.winsRecent,
    lossesRecent: figures.lossesRecent,
    games: figures.lastTwenty.map((game, index) => ({
      win: game.win === true,
      champion: textOrNumber(game.champion_name),
      kda: kdaText(game),
      meme: model.gameMemes[index] ?? "",
    })),
    clinicalText: model.clinicalText,
    footerText: t("analytics.memeReport.footerGenerated", stamp),
    brand: "Quillmere",
  };
}
