// Season figures behind the analytics charts: the impact index, the evolution series, the
// performance radar, the hourly win rate and the activity calendar. Pure functions over the
// analytics answer; every number from it passes `finite` first.
import { format, startOfMonth, startOfWeek } from "date-fns";
import { enUS, es } from "date-fns/locale";
import type { MatchSummary } from "../../../core/records/matches";
import type { AnalyticsData, BenchmarkSet } from "../../../core/records/season";
import { seasonRange } from "../../../layout/season";
import { finite } from "../../../core/records/read";

import type { Translate } from "../../../i18n/keys";

export type Granularity = "match" | "daily" | "weekly" | "monthly";
export const GRANULARITIES: readonly Granularity[] = ["match", "daily", "weekly", "monthly"];

export interface EvolutionPoint {
  date: string;
  csPerMin: number;
  impactIndex: number;
  matchNumber?: number;
  dayKey?: string;
}

export interface RadarPoint {
  subject: string;
  A: number;
  B: number;
  fullMark: number;
  Anorm: number;
  Bnorm: number;
}

export interface HourBucket {
  hour: number;
  wins: number;
  total: number;
  winRate: number;
}

export interface CalendarDay {
  date: Date;
  key: string;
  total: number;
  wins: number;
  // Before the first day and before every first day of a month.
  monthHeading: boolean;
}

type GameLike = Partial<MatchSummary> | null | undefined;

// (damage ÷ gold) × log2((kills + assists) ÷ deaths + 2) × 10, gold and deaths of 0 counting
// as 1.
export function impactIndex(game: GameLike): number {
  const gold = finite(game?.gold) || 1;
  const deaths = finite(game?.deaths) || 1;
  const takedowns = finite(game?.kills) + finite(game?.assists);
  const value =
    (finite(game?.total_damage_dealt_to_champions) / gold) * Math.log2(takedowns / deaths + 2) * 10;
  return Number.isFinite(value) ? value : 0;
}

export function averagePositive(values: readonly number[]): number {
  let sum = 0;
  let count = 0;
  for (const value of values) {
    if (Number.isFinite(value) && value > 0) {
      sum += value;
      count += 1;
    }
  }
  return count === 0 ? 0 : sum / count;
}

// A game of no length has no per-minute figures: it gives null, and means leave it out.
function perMinute(amount: unknown, durationSeconds: unknown): number | null {
  const minutes = finite(durationSeconds) / 60;
  if (minutes <= 0) return null;
  return finite(amount) / minutes;
}

const mean = (values: readonly (number | null)[]) => {
  const present = values.filter((value): value is number => value !== null);
  return present.length === 0 ? 0 : present.reduce((sum, value) => sum + value, 0) / present.length;
};

const seriesLocale = (language: string) => (language === "en" ? enUS : es);
const dayKeyOf = (date: Date) => format(date, "yyyy-MM-dd");

function validGames(games: readonly GameLike[] | null | undefined): MatchSummary[] {
  if (!Array.isArray(games)) return [];
  return games.filter(
    (game): game is MatchSummary =>
      !!game &&
      typeof game === "object" &&
      Number.isFinite(new Date(finite(game.timestamp)).getTime()),
  );
}

export function evolutionSeries(
  games: readonly GameLike[] | null | undefined,
  granularity: string,
  language: string,
  translate: Translate,
): EvolutionPoint[] {
  const list = validGames(games);
  if (list.length === 0) return [];
  const locale = seriesLocale(language);
  if (granularity === "match") {
    return list
      .slice()
      .reverse()
      .map((game, index) => {
        const date = new Date(finite(game.timestamp));
        return {
          matchNumber: index + 1,
          date: format(date, "d MMM", { locale }),
          dayKey: dayKeyOf(date),
          csPerMin: perMinute(game.cs, game.duration) ?? 0,
          impactIndex: impactIndex(game),
        };
      });
  }
  const groupStart: (date: Date) => Date =
    granularity === "daily"
      ? (date) => new Date(date.getFullYear(), date.getMonth(), date.getDate())
      : granularity === "monthly"
        ? startOfMonth
        : (date) => startOfWeek(date, { weekStartsOn: 1 });
  const groups = new Map<number, MatchSummary[]>();
  for (const game of list) {
    const start = groupStart(new Date(finite(game.timestamp))).getTime();
    const group = groups.get(start);
    if (group) group.push(game);
    else groups.set(start, [game]);
  }
  return [...groups.entries()]
    .sort(([a], [b]) => a - b)
    .map(([start, group]) => {
      const date = new Date(start);
      const label =
        granularity === "daily"
          ? format(date, "d MMM", { locale })
          : granularity === "monthly"
            ? format(date, "MMM yyyy", { locale })
            : translate("analytics.evolution.semana", { date: format(date, "d MMM", { locale }) });
      return {
        date: label,
        csPerMin: mean(group.map((game) => perMinute(game.cs, game.duration))),
        impactIndex: mean(group.map(impactIndex)),
      };
    });
}

// Points whose day differs from the previous point's, the first excluded.
export function dayMarkers(points: readonly EvolutionPoint[]): EvolutionPoint[] {
  return points.filter((point, index) => index > 0 && point.dayKey !== points[index - 1].dayKey);
}

// The markers that carry their day's label: each at least a fair share of the visible games
// after the last labelled one, so days a game or two apart never print over each other.
// Every day keeps its line.
export function labelledDayMarkers(
  markers: readonly EvolutionPoint[],
  visibleGames: number,
  mostLabels = 10,
): Set<number> {
  const gap = Math.max(1, Math.ceil(finite(visibleGames) / mostLabels));
  const labelled = new Set<number>();
  let last = -Infinity;
  for (const { matchNumber } of markers) {
    if (matchNumber === undefined || matchNumber - last < gap) continue;
    labelled.add(matchNumber);
    last = matchNumber;
  }
  return labelled;
}

// A zoom range that trims neither end is no zoom.
export function isZoomed(range: { start: number; end: number } | null, length: number): boolean {
  return !!range && (range.start > 0 || range.end < length - 1);
}

const percentOf = (value: number, full: number) => Math.max(0, Math.min(100, (value / full) * 100));

export function radarPoint(subject: string, A: number, B: number, fullMark: number): RadarPoint {
  const a = finite(A);
  const b = finite(B);
  const full = finite(fullMark) || 1;
  return {
    subject,
    A: a,
    B: b,
    fullMark: full,
    Anorm: percentOf(a, full),
    Bnorm: percentOf(b, full),
  };
}

export function buildRadarData(
  answer: Partial<AnalyticsData> | null | undefined,
  role: string,
  translate: Translate,
): RadarPoint[] {
  const summary = answer?.ranked_summary;
  if (!summary || !Array.isArray(answer?.recent_games)) return [];
  const all = validGames(answer.recent_games);
  const games = role === "ALL" ? all : all.filter((game) => game.role === role);
  const values = { kda: 0, farm: 0, vision: 0, objectives: 0, gold: 0, pressure: 0 };
  if (games.length > 0) {
    const scoreAverage = averagePositive(games.map((game) => finite(game.score)));
    values.kda = averagePositive(
      games.map(
        (game) => (finite(game.kills) + 0.5 * finite(game.assists)) / (finite(game.deaths) || 1),
      ),
    );
    values.farm = averagePositive(games.map((game) => perMinute(game.cs, game.duration) ?? 0));
    values.vision = averagePositive(
      games.map((game) => (perMinute(game.vision_score, game.duration) ?? 0) * 20),
    );
    values.objectives = Math.min(100, scoreAverage / 8);
    values.pressure = Math.min(100, scoreAverage / 10);
    values.gold = role === "ALL" ? finite(summary.avg_gold_share) : 20;
  }
  const bench = summary.benchmarks ?? ({} as Partial<BenchmarkSet>);
  return [
    radarPoint(translate("analytics.radar.kda"), values.kda, finite(bench.kda), 5),
    radarPoint(translate("analytics.radar.farm"), values.farm, finite(bench.cs), 10),
    radarPoint(translate("analytics.radar.vision"), values.vision, finite(bench.vision), 100),
    radarPoint(
      translate("analytics.radar.objectives"),
      values.objectives,
      finite(bench.objectives),
      100,
    ),
    radarPoint(translate("analytics.radar.gold"), values.gold, finite(bench.gold), 40),
    radarPoint(translate("analytics.radar.pressure"), values.pressure, finite(bench.pressure), 100),
  ];
}

// (A − B) ÷ B × 100, 0 when B is not above 0.
export function radarDifference(A: unknown, B: unknown): number {
  const a = finite(A);
  const b = finite(B);
  return b > 0 ? ((a - b) / b) * 100 : 0;
}

export function hourlyBuckets(games: readonly GameLike[] | null | undefined): HourBucket[] {
  const buckets = Array.from({ length: 24 }, (_, hour) => ({
    hour,
    wins: 0,
    total: 0,
    winRate: 0,
  }));
  for (const game of validGames(games)) {
    const bucket = buckets[new Date(finite(game.timestamp)).getHours()];
    bucket.total += 1;
    if (game.win === true) bucket.wins += 1;
  }
  for (const bucket of buckets)
    bucket.winRate = bucket.total > 0 ? (bucket.wins / bucket.total) * 100 : 0;
  return buckets;
}

const midnight = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate());

// Every local day of the chosen split up to today, both ends included. A split that has not
// begun has no days yet.
export function calendarDays(
  games: readonly GameLike[] | null | undefined,
  year: number,
  split: number,
  now: Date = new Date(),
): CalendarDay[] {
  const range = seasonRange(year, split, now);
  const start = midnight(range.start);
  const today = midnight(now);
  const end = today < midnight(range.end) ? today : midnight(range.end);
  if (start > end) return [];
  const counts = new Map<string, { total: number; wins: number }>();
  for (const game of validGames(games)) {
    const key = dayKeyOf(new Date(finite(game.timestamp)));
    const entry = counts.get(key) ?? { total: 0, wins: 0 };
    entry.total += 1;
    if (game.win === true) entry.wins += 1;
    counts.set(key, entry);
  }
  const days: CalendarDay[] = [];
  for (let cursor = start; cursor <= end;) {
    const key = dayKeyOf(cursor);
    const entry = counts.get(key);
    days.push({
      date: cursor,
      key,
      total: entry?.total ?? 0,
      wins: entry?.wins ?? 0,
      monthHeading: days.length === 0 || cursor.getDate() === 1,
    });
    cursor = new Date(cursor.getFullYear(), cursor.getMonth(), cursor.getDate() + 1);
  }
  return days;
}

export type DayTone = "none" | "strongLoss" | "lightLoss" | "even" | "lightWin" | "strongWin";

export function dayTone(total: number, wins: number): DayTone {
  if (total <= 0) return "none";
  const ratio = wins / total;
  if (ratio < 0.4) return "strongLoss";
  if (ratio < 0.48) return "lightLoss";
  if (ratio <= 0.52) return "even";
  if (ratio < 0.6) return "lightWin";
  return "strongWin";
}
