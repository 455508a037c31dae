import { CircleHelp, Eye, Swords } from "lucide-react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../components/mergeClasses";
import { services } from "../../core/services";
import { HoverCard } from "./HoverCard";
import {
  headerFigures,
  percentileLine,
  percentileTicks,
  positionHelp,
  referenceLine,
  rowPosition,
  segments,
  stripLabel,
  type ResourceKind,
  type ResourceRow,
  type SegmentKind,
} from "./resourceBar";

const COLOURS: Readonly<Record<ResourceKind, { bar: string; excess: string; text: string }>> = {
  gold: {
    bar: "bg-resource-gold-bar",
    excess: "bg-resource-gold-excess-segment",
    text: "text-resource-gold-foreground",
  },
  pressure: {
    bar: "bg-resource-pressure-bar",
    excess: "bg-resource-pressure-excess",
    text: "text-resource-pressure-foreground",
  },
  objectives: {
    bar: "bg-resource-objectives-bar",
    excess: "bg-resource-objectives-excess",
    text: "text-resource-objectives-foreground",
  },
  vision: {
    bar: "bg-resource-vision-bar",
    excess: "bg-resource-vision-excess",
    text: "text-resource-vision-foreground",
  },
};

const MIRROR_ICONS: Partial<Record<ResourceKind, string>> = {
  gold: "/latest/plugins/rcp-fe-lol-static-assets/global/default/images/nav-icon-store.svg",
  objectives: "/latest/game/assets/ux/minimap/icons/baron.png",
};

function RowIcon({ kind }: { kind: ResourceKind }) {
  const path = MIRROR_ICONS[kind];
  if (path) return <img src={`${services.communityMirror}${path}`} alt="" className="size-4" />;
  const Icon = kind === "pressure" ? Swords : Eye;
  return <Icon aria-hidden className="size-4" />;
}

function segmentClass(kind: SegmentKind, colours: (typeof COLOURS)[ResourceKind]) {
  if (kind === "value") return colours.bar;
  if (kind === "excess") return colours.excess;
  if (kind === "gap") return "bg-muted-foreground/25 ring-1 ring-inset ring-white/15";
  return "bg-ash-900";
}

export function ResourceBar({ row, tierLabel }: { row: ResourceRow; tierLabel: string }) {
  const { t } = useTranslation();
  const colours = COLOURS[row.spec.kind];
  const label = t(`commandCenter.analyticsOverview.resources.${row.spec.group}.label`);
  const figures = headerFigures(row);
  const line = referenceLine(row);
  const ticks = percentileTicks(row);
  const expected = percentileLine(row, tierLabel);
  return (
    <div
      data-resource={row.spec.kind}
      data-position={rowPosition(row)}
      className="space-y-2 border border-line bg-panel/60 p-3"
    >
      <div className="flex flex-wrap items-center justify-between gap-2 text-xs">
        <div className="group relative flex items-center gap-1.5">
          <span className={colours.text}>
            <RowIcon kind={row.spec.kind} />
          </span>
          <span className="font-semibold">{label}</span>
          <button
            type="button"
            aria-label={t("commandCenter.analyticsOverview.readChart")}
            className="text-muted-foreground"
          >
            <CircleHelp aria-hidden className="size-3.5" />
          </button>
          <HoverCard>
            <div className="mb-1 font-semibold">
              {t("commandCenter.analyticsOverview.readChart")}
            </div>
            <p className="text-muted-foreground">{positionHelp(row)}</p>
            <div className="my-2 border-t border-line" />
            <p className={colours.text}>
              {t(`commandCenter.analyticsOverview.resources.${row.spec.group}.microHint`)}
            </p>
          </HoverCard>
        </div>
        <div className="font-mono text-muted-foreground">
          <span className="text-foreground">{figures.value}</span>
          {" · "}
          {t(figures.referenceKey)}
          {figures.tierInLabel ? ` (${tierLabel})` : ""} {figures.reference}
        </div>
      </div>
      <div
        role="img"
        aria-label={stripLabel(row, label)}
        className="relative flex h-3 w-full overflow-hidden bg-ash-900"
      >
        {segments(row).map((segment) => (
          <div
            key={segment.kind}
            data-segment={segment.kind}
            title={segment.title}
            className={mergeClasses("h-full shrink-0", segmentClass(segment.kind, colours))}
            style={{ width: `${segment.width}%` }}
          />
        ))}
        {line ? (
          <div
            data-testid="reference-line"
            title={line.title}
            className="absolute inset-y-0 w-0.5 bg-white"
            style={{ left: `${line.left}%` }}
          />
        ) : null}
        {ticks.map((tick, index) => (
          <div
            key={index}
            title={tick.title}
            className="absolute inset-y-0 w-px bg-white/60"
            style={{ left: `${tick.left}%` }}
          />
        ))}
      </div>
      {expected ? <div className="text-2xs text-muted-foreground">{expected}</div> : null}
    </div>
  );
}
