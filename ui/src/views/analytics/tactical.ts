// Tactical suggestions: six fixed rules over the latest games, the season summary, the role
// record and the (unmerged) matchup record. Texts are resolved with the translator passed in,
// so a caller that recomputes on a language change shows them in the new language.
import type { MatchSummary } from "../../core/records/matches";
import type { RawMatchup, RankedSummary, RoleStat } from "../../core/records/season";
import { isPlayedRole } from "../../static-data/roles";
import { finite, textOrNumber } from "../../core/records/read";
import { fixedOrDash } from "../../components/figures";

import type { es } from "../../i18n/es";
import type { Translate } from "../../i18n/keys";

type InsightId = keyof (typeof es)["analytics"]["tactical"]["insights"];

export type InsightType = "warning" | "positive" | "negative";
export type InsightIcon = "warning" | "swords" | "user" | "target" | "flame" | "trophy";

export interface TacticalInsight {
  id: string;
  type: InsightType;
  icon: InsightIcon;
  title: string;
  description: string;
}

const PREFIX = "analytics.tactical.insights.";

// A stable sort by a numeric key; entries without a finite key sort as 0.
const sortedBy = <T>(list: readonly T[], key: (entry: T) => number, direction: 1 | -1) =>
  list
    .map((entry, index) => ({ entry, index, value: key(entry) }))
    .sort((a, b) => direction * (a.value - b.value) || a.index - b.index)
    .map(({ entry }) => entry);

export function computeTacticalInsights(
  games: readonly Partial<MatchSummary>[] | null | undefined,
  summary: Partial<RankedSummary> | null | undefined,
  roles: readonly Partial<RoleStat>[] | null | undefined,
  matchups: readonly Partial<RawMatchup>[] | null | undefined,
  translate: Translate,
): TacticalInsight[] {
  if (!Array.isArray(games) || games.length === 0) return [];
  const insights: TacticalInsight[] = [];
  const add = (
    id: InsightId,
    type: InsightType,
    icon: InsightIcon,
    values: Record<string, unknown> = {},
  ) =>
    insights.push({
      id,
      type,
      icon,
      title: translate(`${PREFIX}${id}.title`, values),
      description: translate(`${PREFIX}${id}.description`, values),
    });
  const avgKda = finite(summary?.avg_kda);

  const latest = games.slice(0, 5).filter((game) => game && typeof game === "object");
  if (latest.length > 0) {
    const losses = latest.filter((game) => game.win !== true).length;
    const recentKda =
      latest.reduce(
        (sum, game) =>
          sum + (finite(game.kills) + 0.5 * finite(game.assists)) / (finite(game.deaths) || 1),
        0,
      ) / latest.length;
    if (losses >= 4 || (latest.length >= 3 && recentKda < 0.6 * avgKda)) {
      const diff = avgKda > 0 ? ((avgKda - recentKda) / avgKda) * 100 : 0;
      add("tilt", "warning", "warning", { diff: fixedOrDash(diff, 2) });
    }
  }

  const roleList = Array.isArray(roles)
    ? roles.filter((role) => role && typeof role === "object" && isPlayedRole(role.role))
    : [];
  // A role without games has no win share; it counts as 0 and so never leads.
  const share = (role: Partial<RoleStat>) => {
    const total = finite(role.total);
    return total > 0 ? finite(role.wins) / total : 0;
  };
  const bestRole = sortedBy(roleList, share, -1)[0];
  if (bestRole && finite(bestRole.total) >= 3) {
    add("specialist", "positive", "swords", {
      role: textOrNumber(bestRole.role),
      winrate: fixedOrDash(share(bestRole) * 100, 2),
    });
  }

  if (roleList.length >= 4) add("roleDispersion", "warning", "user");

  const csBench = finite(summary?.benchmarks?.cs);
  const csPerMin = finite(summary?.avg_cs_per_min);
  if (csBench > 0 && csPerMin < 0.92 * csBench) {
    add("csDeficit", "negative", "target", {
      diff: fixedOrDash(((csBench - csPerMin) / csBench) * 100, 2),
    });
  }

  const matchupList = Array.isArray(matchups)
    ? matchups.filter((matchup) => matchup && typeof matchup === "object")
    : [];
  const lowest = sortedBy(matchupList, (matchup) => finite(matchup.win_rate), 1)[0];
  if (lowest && finite(lowest.total) >= 3 && finite(lowest.win_rate) < 35) {
    add("nemesis", "negative", "flame", {
      name: textOrNumber(lowest.name),
      winrate: finite(lowest.win_rate).toFixed(2),
    });
  }

  if (finite(summary?.avg_objective_participation) > 65)
    add("objectiveArchitect", "positive", "trophy");
  return insights;
}
