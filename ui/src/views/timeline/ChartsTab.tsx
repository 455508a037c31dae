// The charts tab, a lazy chunk with the chart library: the gold and experience charts, then the
// breakdown, vision and deaths panels as they come into sight, and the library's warm-up.
import { useMemo, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { createRoot, type Root } from "react-dom/client";
import { motion } from "framer-motion";
import { useTranslation } from "react-i18next";
import { breakdownRows, deathRows, timeSeries, visionRows } from "./chartData";
import type { ChartsTabProps, ChartsWarmUpData } from "./tabProps";
import { WhenNear } from "./WhenNear";
import { PANEL } from "./chartPieces";
import { SeriesChart } from "./SeriesChart";
import { BreakdownPanel } from "./BreakdownPanel";
import { VisionPanel } from "./VisionPanel";
import { DeathPanel } from "./DeathPanel";

export default function ChartsTab({
  timeline,
  players,
  version,
  selection,
  colours,
}: ChartsTabProps) {
  const { t } = useTranslation();
  const { rows, series } = useMemo(
    () => timeSeries(timeline, players, colours),
    [timeline, players, colours],
  );
  const breakdown = useMemo(() => breakdownRows(players), [players]);
  const vision = useMemo(() => visionRows(timeline, players), [timeline, players]);
  const deaths = useMemo(() => deathRows(timeline, players, colours), [timeline, players, colours]);
  const appear = {
    initial: { opacity: 0, y: 12 },
    animate: { opacity: 1, y: 0 },
    transition: { duration: 0.3 },
  };
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto p-4" data-slot="charts-tab">
      <motion.div {...appear} className="grid grid-cols-1 gap-4 2xl:grid-cols-2">
        <section className={PANEL} data-slot="gold-chart">
          <h3 className="text-sm font-black uppercase">
            {t("modals.matchTimeline.charts.goldOverTime")}
          </h3>
          <SeriesChart
            rows={rows}
            series={series}
            prefix="gold_"
            unit="G"
            selection={selection}
            version={version}
            height={400}
          />
        </section>
        <section className={PANEL} data-slot="xp-chart">
          <h3 className="text-sm font-black uppercase">
            {t("modals.matchTimeline.charts.avgXpPerMin")}
          </h3>
          <SeriesChart
            rows={rows}
            series={series}
            prefix="xp_"
            unit="XP"
            selection={selection}
            version={version}
            height={400}
          />
        </section>
      </motion.div>
      <WhenNear placeholderHeight={600} slot="breakdown-waiting">
        <motion.div {...appear}>
          <BreakdownPanel
            rows={rows}
            series={series}
            breakdown={breakdown}
            selection={selection}
            version={version}
          />
        </motion.div>
      </WhenNear>
      <WhenNear placeholderHeight={640} slot="vision-waiting">
        <motion.div {...appear}>
          <VisionPanel rows={vision} selection={selection} version={version} />
        </motion.div>
      </WhenNear>
      <WhenNear placeholderHeight={420} slot="death-waiting">
        <motion.div {...appear}>
          <DeathPanel
            timelineRows={deaths}
            players={players}
            selection={selection}
            version={version}
          />
        </motion.div>
      </WhenNear>
    </div>
  );
}

/**
 * Draws the tab's panels once with the match's data, out of sight, one per long idle period
 * (first the first screen's: a line chart of ten series and the breakdown panel), and then
 * throws them away. The chart library's first drawing in a page costs several times a later
 * one (its code compiled and still cold, its text measures not yet taken); this moves that
 * cost out of the tab's first showing and out of the first scroll to its lower panels.
 * Returns the stop; a stopped warm-up still clears its charts in idle time rather than in the
 * middle of whatever stopped it.
 */
export function warmUpCharts(
  data: ChartsWarmUpData,
  whenIdle: (step: () => void) => () => void,
  onDone: () => void,
): () => void {
  const host = document.createElement("div");
  host.setAttribute("aria-hidden", "true");
  host.dataset.slot = "charts-warm-up";
  const width = Math.max(320, Math.floor(window.innerWidth * 0.45));
  Object.assign(host.style, {
    position: "fixed",
    left: "0",
    top: "0",
    width: `${width}px`,
    height: "700px",
    overflow: "hidden",
    visibility: "hidden",
    pointerEvents: "none",
    contain: "strict",
    zIndex: "-1",
  });
  let root: Root | null = null;
  // A chart that fails here is the tab's to report when it is shown; the warm-up just ends.
  let failed = false;
  const draw = (chart: ReactNode) => {
    if (!root) {
      document.body.appendChild(host);
      root = createRoot(host, {
        onUncaughtError: () => {
          failed = true;
        },
      });
    }
    const shown = root;
    flushSync(() => shown.render(<div className="flex h-full flex-col">{chart}</div>));
  };
  const steps = [
    () => {
      const { rows, series } = timeSeries(data.timeline, data.players, data.colours);
      draw(
        <SeriesChart
          rows={rows}
          series={series}
          prefix="gold_"
          unit="G"
          selection={[]}
          version={data.version}
          height={400}
        />,
      );
    },
    () => {
      const { rows, series } = timeSeries(data.timeline, data.players, data.colours);
      draw(
        <BreakdownPanel
          rows={rows}
          series={series}
          breakdown={breakdownRows(data.players)}
          selection={[]}
          version={data.version}
        />,
      );
    },
    // The panels below come into sight as the tab is scrolled.
    () =>
      draw(
        <VisionPanel
          rows={visionRows(data.timeline, data.players)}
          selection={[]}
          version={data.version}
        />,
      ),
    () => {
      const deaths = deathRows(data.timeline, data.players, data.colours);
      draw(
        <DeathPanel
          timelineRows={deaths}
          players={data.players}
          selection={[]}
          version={data.version}
        />,
      );
    },
  ];
  const clear = () => {
    root?.unmount();
    root = null;
    host.remove();
  };
  let cancel = () => {};
  const run = (index: number) => {
    cancel = whenIdle(() => {
      if (index === steps.length || failed) {
        clear();
        onDone();
        return;
      }
      try {
        steps[index]();
      } catch {
        failed = true;
      }
      run(index + 1);
    });
  };
  run(0);
  return () => {
    cancel();
    if (root) whenIdle(clear);
  };
}
