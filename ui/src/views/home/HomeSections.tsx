import { motion } from "framer-motion";
import type { MatchSummary } from "../../core/records/matches";
import type { RankedLeague, RankedSummary, TopChampionStats } from "../../core/records/season";
import { AnalyticsOverview } from "./AnalyticsOverview";
import { DashboardRecentActivity } from "./DashboardRecentActivity";
import { TopChampions } from "./TopChampions";

export const fadeIn = (delay: number) => ({
  initial: { opacity: 0, y: 20 },
  animate: { opacity: 1, y: 0 },
  transition: { duration: 0.4, delay },
});

// The home grid's blocks under the hero, loaded apart from the page's first script.
export default function HomeSections({
  summary,
  loading,
  leagues,
  top,
  games,
}: {
  summary: RankedSummary | null;
  loading: boolean;
  leagues: readonly RankedLeague[];
  top: readonly TopChampionStats[];
  games: readonly MatchSummary[];
}) {
  return (
    <>
      <motion.div className="col-span-12" {...fadeIn(0.1)}>
        <AnalyticsOverview
          summary={summary}
          loading={loading}
          rankedLeagues={leagues}
          topChampions={top}
        />
      </motion.div>
      <motion.div className="col-span-12 2xl:col-span-8" {...fadeIn(0.2)}>
        <TopChampions champions={top} loading={loading} />
      </motion.div>
      <motion.div className="col-span-12 2xl:col-span-4" {...fadeIn(0.3)}>
        <DashboardRecentActivity games={games} loading={loading} />
      </motion.div>
    </>
  );
}
