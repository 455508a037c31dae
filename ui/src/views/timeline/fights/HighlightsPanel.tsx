import { memo, useState, type ReactNode } from "react";
import { ChevronRight, Flag, Sword } from "lucide-react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../../components/mergeClasses";
import { iconTables } from "../assets";
import { clockText, momentIcon, type TimelineAnalysis } from "./analysis";
import { ChampionIcon } from "./ChampionIcon";
import type { FocusKind, FocusRef } from "./focus";

type Section = "trades" | "fights" | "moments";

const FOCUS_TONES: Readonly<Record<FocusKind, string>> = {
  trade: "border-warning-500 bg-warning-500/15",
  fight: "border-error-500 bg-error-500/15",
  moment: "border-epic-500 bg-epic-500/15",
};

const ALL_IDS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10];

export interface HighlightsPanelProps {
  /** The lists as the selection filters them. */
  analysis: TimelineAnalysis;
  focus: FocusRef | null;
  onChoose: (kind: FocusKind, id: string) => void;
  selectedIds: readonly number[];
  onSelectIds: (ids: readonly number[]) => void;
  championName: (id: number) => string | undefined;
  version: string;
}

function SectionBlock({
  id,
  title,
  count,
  open,
  onToggle,
  empty,
  children,
}: {
  id: Section;
  title: string;
  count: number;
  open: boolean;
  onToggle: () => void;
  empty: string;
  children: ReactNode;
}) {
  return (
    <section
      data-slot={`highlights-${id}`}
      data-open={open || undefined}
      className="border-b border-line last:border-b-0"
    >
      <button
        type="button"
        onClick={onToggle}
        aria-expanded={open}
        data-slot="section-toggle"
        className="flex w-full items-center gap-2 px-3 py-2 text-left text-xs font-bold uppercase hover:bg-white/5"
      >
        <ChevronRight
          className={mergeClasses("size-3.5 transition-transform", open && "rotate-90")}
          aria-hidden
        />
        <span className="flex-1">{title}</span>
        <span data-slot="section-count" className="text-muted-foreground">
          {count}
        </span>
      </button>
      {open && (
        <div className="flex flex-col gap-1 px-2 pb-2">
          {count === 0 ? (
            <p className="px-1 py-2 text-xs text-muted-foreground">{empty}</p>
          ) : (
            children
          )}
        </div>
      )}
    </section>
  );
}

const ENTRY =
  "flex w-full items-center gap-2 border border-transparent px-2 py-1.5 text-left text-xs hover:bg-white/5";

export const HighlightsPanel = memo(function HighlightsPanel({
  analysis,
  focus,
  onChoose,
  selectedIds,
  onSelectIds,
  championName,
  version,
}: HighlightsPanelProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState<Record<Section, boolean>>({
    trades: true,
    fights: true,
    moments: true,
  });
  const toggle = (section: Section) =>
    setOpen((state) => ({ ...state, [section]: !state[section] }));
  const isFocus = (kind: FocusKind, id: string) => focus?.kind === kind && focus.id === id;
  const entryClass = (kind: FocusKind, id: string) =>
    mergeClasses(ENTRY, isFocus(kind, id) && FOCUS_TONES[kind]);

  return (
    <div data-slot="highlights-panel" className="flex min-h-0 flex-col border border-line bg-panel">
      <div className="flex items-center justify-between gap-2 border-b border-line px-3 py-2">
        <h3 className="text-sm font-black uppercase">{t("modals.matchTimeline.highlights")}</h3>
        {selectedIds.length > 0 ? (
          <button
            type="button"
            data-slot="highlights-deselect"
            className="text-2xs text-primary hover:underline"
            onClick={() => onSelectIds([])}
          >
            {t("modals.matchTimeline.deselectAll")}
          </button>
        ) : (
          <button
            type="button"
            data-slot="highlights-select"
            className="text-2xs text-primary hover:underline"
            onClick={() => onSelectIds(ALL_IDS)}
          >
            {t("modals.matchTimeline.selectAll")}
          </button>
        )}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        <SectionBlock
          id="trades"
          title={t("modals.matchTimeline.trades")}
          count={analysis.trades.length}
          open={open.trades}
          onToggle={() => toggle("trades")}
          empty={t("modals.matchTimeline.noTrades")}
        >
          {analysis.trades.map((trade) => (
            <button
              key={trade.id}
              type="button"
              data-slot="trade-entry"
              data-focus={isFocus("trade", trade.id) || undefined}
              className={entryClass("trade", trade.id)}
              onClick={() => onChoose("trade", trade.id)}
            >
              <span className="w-10 font-mono text-muted-foreground">
                {clockText(trade.timestamp)}
              </span>
              <ChampionIcon
                name={championName(trade.killerId)}
                version={version}
                className="size-6"
              />
              <Sword className="size-3 text-error-400" aria-hidden />
              <ChampionIcon
                name={championName(trade.victimId)}
                version={version}
                className="size-6 opacity-60 grayscale"
              />
            </button>
          ))}
        </SectionBlock>
        <SectionBlock
          id="fights"
          title={t("modals.matchTimeline.teamFights")}
          count={analysis.teamFights.length}
          open={open.fights}
          onToggle={() => toggle("fights")}
          empty={t("modals.matchTimeline.noFights")}
        >
          {analysis.teamFights.map((fight) => (
            <button
              key={fight.id}
              type="button"
              data-slot="fight-entry"
              data-focus={isFocus("fight", fight.id) || undefined}
              className={entryClass("fight", fight.id)}
              onClick={() => onChoose("fight", fight.id)}
            >
              <span className="w-10 font-mono text-muted-foreground">
                {clockText(fight.startTime)}
              </span>
              <span className="font-bold">
                TF <span className="text-info-400">{fight.team1Kills}</span>-
                <span className="text-error-400">{fight.team2Kills}</span>
              </span>
            </button>
          ))}
        </SectionBlock>
        <SectionBlock
          id="moments"
          title={t("modals.matchTimeline.keyMoments")}
          count={analysis.keyMoments.length}
          open={open.moments}
          onToggle={() => toggle("moments")}
          empty={t("modals.matchTimeline.noMoments")}
        >
          {analysis.keyMoments.map((moment) => {
            const icon = momentIcon(moment, false, iconTables);
            return (
              <button
                key={moment.id}
                type="button"
                data-slot="moment-entry"
                data-focus={isFocus("moment", moment.id) || undefined}
                className={entryClass("moment", moment.id)}
                onClick={() => onChoose("moment", moment.id)}
              >
                <span className="w-10 font-mono text-muted-foreground">
                  {clockText(moment.timestamp)}
                </span>
                {icon ? (
                  <img src={icon} alt="" loading="lazy" className="size-5 shrink-0" />
                ) : (
                  <Flag className="size-4 shrink-0 text-epic-400" aria-hidden />
                )}
                <span className="min-w-0 flex-1 truncate">{moment.title}</span>
              </button>
            );
          })}
        </SectionBlock>
      </div>
    </div>
  );
});
