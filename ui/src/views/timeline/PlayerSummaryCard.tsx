import { ChevronDown, X } from "lucide-react";
import { motion } from "framer-motion";
import type { RefObject } from "react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../components/mergeClasses";
import { FallbackImage } from "../../static-data/FallbackImage";
import { championIconUrl, itemIconUrl } from "../../static-data/urls";
import type { Match, Participant } from "../../core/records/matchRecord";
import { summaryFigures, type Grade, type SummaryMetric } from "./grades";
import { plainOrDash, roundedOrDash } from "../../components/figures";
import type { TranslationKey } from "../../i18n/keys";

const GRADE_TEXT: Readonly<Record<Grade, string>> = {
  S: "text-brand-accent",
  A: "text-success-400",
  B: "text-info-400",
  C: "text-gold-400",
  D: "text-error-400",
};

const LABELS: Readonly<Record<SummaryMetric, TranslationKey>> = {
  participation: "modals.matchTimeline.participation",
  goldPerMin: "modals.matchTimeline.goldPerMin",
  damagePerMin: "modals.matchTimeline.damagePerMin",
  vision: "modals.matchTimeline.visionLabel",
};

interface PlayerSummaryCardProps {
  player: Participant;
  match: Match;
  itemNames: ReadonlyMap<number, string>;
  purchasedItems: readonly number[];
  version: string;
  index: number;
  bounds: RefObject<HTMLElement | null>;
  onClose: () => void;
}

export function PlayerSummaryCard({
  player,
  match,
  itemNames,
  purchasedItems,
  version,
  index,
  bounds,
  onClose,
}: PlayerSummaryCardProps) {
  const { t } = useTranslation();
  const figures = summaryFigures(player, match);
  return (
    <motion.div
      drag
      dragMomentum={false}
      dragElastic={0.1}
      dragConstraints={bounds}
      data-slot="summary-card"
      className="absolute w-72 cursor-grab border border-line bg-popover p-3 shadow-[0_0_30px_rgb(0_0_0/0.6)] active:cursor-grabbing"
      style={{ right: 16 + index * 20, bottom: 16 + index * 20, zIndex: 30 + index }}
    >
      <div className="flex items-center gap-2">
        <FallbackImage
          src={championIconUrl(player.championName, version)}
          alt=""
          className="size-10 border border-line"
        />
        <div className="flex min-w-0 flex-1 flex-col">
          <span className="truncate text-sm font-black uppercase">{player.championName}</span>
          <span className="truncate text-xs text-muted-foreground">{player.summonerName}</span>
          <span className="text-3xs">
            KDA: {player.kills}/{player.deaths}/{player.assists}
          </span>
        </div>
        <button
          type="button"
          onClick={onClose}
          aria-label={t("common.close")}
          className="self-start text-muted-foreground hover:text-foreground"
        >
          <X className="size-4" />
        </button>
      </div>
      {purchasedItems.length > 0 && (
        <div className="mt-2 flex flex-col gap-1">
          <div className="flex items-center justify-between text-3xs uppercase text-muted-foreground">
            <span>{t("modals.matchTimeline.purchaseSummary")}</span>
            <span>{t("modals.matchTimeline.itemsCount", { count: purchasedItems.length })}</span>
          </div>
          <div className="flex flex-wrap gap-0.5">
            {purchasedItems.map((id, i) => (
              <FallbackImage
                key={i}
                src={itemIconUrl(id, version)}
                alt=""
                title={itemNames.get(id) ?? ""}
                className="size-6 border border-line"
              />
            ))}
          </div>
        </div>
      )}
      <div className="mt-2 grid grid-cols-2 gap-1.5">
        {figures.map(({ metric, value, grade }) => (
          <div
            key={metric}
            className="flex items-center justify-between border border-line bg-panel px-2 py-1"
            data-slot="summary-metric"
            data-metric={metric}
          >
            <div className="flex flex-col">
              <span className="text-4xs uppercase text-muted-foreground">{t(LABELS[metric])}</span>
              <span className="font-mono text-sm font-bold">
                {metric === "participation" ? roundedOrDash(value, "%") : plainOrDash(value)}
              </span>
            </div>
            {grade && (
              <span className={mergeClasses("text-lg font-black", GRADE_TEXT[grade])}>{grade}</span>
            )}
          </div>
        ))}
      </div>
    </motion.div>
  );
}

export function SummaryToggleIcon({ open }: { open: boolean }) {
  return (
    <ChevronDown
      className={mergeClasses("size-4 transition-transform", open && "rotate-180")}
      aria-hidden
    />
  );
}
