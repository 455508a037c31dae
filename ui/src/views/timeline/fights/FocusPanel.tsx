import { memo, useState, type ReactNode } from "react";
import { ChevronRight, Crosshair, Flag, Landmark, Sword } from "lucide-react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../../components/mergeClasses";
import type { CombatStats } from "../../../core/records/matches";
import { iconTables } from "../assets";
import {
  clockText,
  momentIcon,
  teamOf,
  type KeyMoment,
  type TeamFight,
  type Trade,
} from "./analysis";
import { ChampionIcon } from "./ChampionIcon";
import { impactRows, share, teamRows, tradeSides, type Row } from "./focusRows";
import type { Focus } from "./replay";
import { fixedOrDash, groupedOrDash } from "../../../components/figures";

export interface FocusPanelProps {
  focus: Focus | null;
  /** The team of the player the timeline is read for; a trade's "ally" side is that team. */
  viewedTeam: 100 | 200 | null;
  selectedIds: readonly number[];
  championName: (id: number) => string | undefined;
  version: string;
}

interface RowContext {
  selected: ReadonlySet<number>;
  compact: ReadonlySet<number>;
  onToggleCompact: (id: number) => void;
  championName: (id: number) => string | undefined;
  version: string;
}

const blueRows = (stats: CombatStats) => teamRows(stats, 100);
const redRows = (stats: CombatStats) => teamRows(stats, 200);

function Bar({
  label,
  value,
  percent,
  tone,
}: {
  label: string;
  value: string;
  percent: number;
  tone: string;
}) {
  return (
    <div className="flex flex-col gap-0.5" data-slot="stat-bar">
      <div className="flex justify-between text-3xs text-muted-foreground">
        <span>{label}</span>
        <span>{value}</span>
      </div>
      <div className="h-1.5 bg-white/10">
        <div className={mergeClasses("h-full", tone)} style={{ width: `${percent}%` }} />
      </div>
    </div>
  );
}

// A participant's row: selected rows are tinted in their team's colour; the icon folds the row
// down to itself.
function ParticipantRow({
  id,
  context,
  children,
}: {
  id: number;
  context: RowContext;
  children: ReactNode;
}) {
  const blue = teamOf(id) === 100;
  const compact = context.compact.has(id);
  const name = context.championName(id);
  return (
    <div
      data-slot="participant-row"
      data-participant={id}
      data-compact={compact || undefined}
      data-selected={context.selected.has(id) || undefined}
      className={mergeClasses(
        "flex items-center gap-2 border border-line p-1.5",
        compact && "w-fit",
        context.selected.has(id) &&
          (blue ? "border-info-500 bg-info-500/10" : "border-error-500 bg-error-500/10"),
      )}
    >
      <button
        type="button"
        data-slot="row-icon"
        onClick={() => context.onToggleCompact(id)}
        className="shrink-0"
      >
        <ChampionIcon name={name} version={context.version} className="size-8" />
      </button>
      {!compact && <div className="flex min-w-0 flex-1 flex-col gap-1">{children}</div>}
    </div>
  );
}

function Collapsible({
  title,
  tone,
  open,
  onToggle,
  children,
}: {
  title: string;
  tone: string;
  open: boolean;
  onToggle: () => void;
  children: ReactNode;
}) {
  return (
    <section className="flex flex-col gap-1">
      <button
        type="button"
        aria-expanded={open}
        onClick={onToggle}
        className={mergeClasses("flex items-center gap-1 text-xs font-bold uppercase", tone)}
      >
        <ChevronRight
          className={mergeClasses("size-3.5 transition-transform", open && "rotate-90")}
          aria-hidden
        />
        {title}
      </button>
      {open && children}
    </section>
  );
}

interface OpenSides {
  blue: boolean;
  red: boolean;
}

function FightDetail({
  fight,
  context,
  open,
  setOpen,
}: {
  fight: TeamFight;
  context: RowContext;
  open: OpenSides;
  setOpen: (update: (s: OpenSides) => OpenSides) => void;
}) {
  const { t } = useTranslation();
  // Each killer once, in the order of their first kill, with their victims in kill order.
  const killers = new Map<number, number[]>();
  for (const kill of fight.kills) {
    const killer = typeof kill.killer_id === "number" ? kill.killer_id : 0;
    if (teamOf(killer) === null) continue;
    const victims = killers.get(killer) ?? [];
    if (typeof kill.victim_id === "number" && kill.victim_id > 0) victims.push(kill.victim_id);
    killers.set(killer, victims);
  }
  const killBox = (team: 100 | 200) => (
    <div
      data-slot={`kills-${team === 100 ? "blue" : "red"}`}
      className={mergeClasses(
        "flex flex-col gap-1 border p-2",
        team === 100 ? "border-info-500/50" : "border-error-500/50",
      )}
    >
      <div className="flex items-baseline justify-between gap-2">
        <span className="text-3xs uppercase text-muted-foreground">
          {t(
            team === 100
              ? "modals.matchTimeline.blueTeamKills"
              : "modals.matchTimeline.redTeamKills",
          )}
        </span>
        <span
          className={mergeClasses(
            "text-lg font-black",
            team === 100 ? "text-info-400" : "text-error-400",
          )}
        >
          {team === 100 ? fight.team1Kills : fight.team2Kills}
        </span>
      </div>
      {[...killers]
        .filter(([killer]) => teamOf(killer) === team)
        .map(([killer, victims]) => (
          <div key={killer} data-slot="killer-line" className="flex flex-wrap items-center gap-1">
            <ChampionIcon
              name={context.championName(killer)}
              version={context.version}
              className="size-6"
            />
            <Sword className="size-3 text-error-400" aria-hidden />
            {victims.map((victim, i) => (
              <ChampionIcon
                key={i}
                name={context.championName(victim)}
                version={context.version}
                className="size-5 opacity-60 grayscale"
              />
            ))}
          </div>
        ))}
    </div>
  );
  const performance = (rows: Row[]) =>
    rows.map((row) => (
      <ParticipantRow key={row.participantId} id={row.participantId} context={context}>
        <div className="flex items-baseline justify-between gap-2 text-xs">
          <span className="truncate font-bold">
            {context.championName(row.participantId) ?? ""}
          </span>
          <span className="whitespace-nowrap">
            {groupedOrDash(row.damageDealt)}{" "}
            <span className="text-3xs text-muted-foreground">
              {t("modals.matchTimeline.damageToChamps")}
            </span>
          </span>
        </div>
        <Bar
          label={t("modals.matchTimeline.damageTaken")}
          value={groupedOrDash(row.damageTaken)}
          percent={share(row.damageTaken, fight.stats.totalDamageTaken)}
          tone="bg-error-500"
        />
        <Bar
          label={t("modals.matchTimeline.ccDuration")}
          value={fixedOrDash(row.timeCCing / 1000, 1, "s")}
          percent={share(row.timeCCing, fight.stats.totalTimeCCing)}
          tone="bg-epic-500"
        />
        <Bar
          label={t("modals.matchTimeline.objAbbr")}
          value={groupedOrDash(row.damageToObjectives)}
          percent={share(row.damageToObjectives, fight.stats.totalDamageToObjectives)}
          tone="bg-info-500"
        />
      </ParticipantRow>
    ));
  return (
    <div data-slot="fight-detail" className="flex flex-col gap-3">
      <Heading title={t("modals.matchTimeline.fightAnalysis")} time={fight.startTime} />
      <div className="grid grid-cols-2 gap-2">
        {killBox(100)}
        {killBox(200)}
      </div>
      <Collapsible
        title={t("modals.matchTimeline.bluePerformance")}
        tone="text-info-400"
        open={open.blue}
        onToggle={() => setOpen((s) => ({ ...s, blue: !s.blue }))}
      >
        {performance(blueRows(fight.stats))}
      </Collapsible>
      <Collapsible
        title={t("modals.matchTimeline.redPerformance")}
        tone="text-error-400"
        open={open.red}
        onToggle={() => setOpen((s) => ({ ...s, red: !s.red }))}
      >
        {performance(redRows(fight.stats))}
      </Collapsible>
    </div>
  );
}

function Heading({ title, time }: { title: string; time: number }) {
  return (
    <div className="flex items-baseline justify-between gap-2 border-b border-line pb-2">
      <h3 className="text-sm font-black uppercase">{title}</h3>
      <span data-slot="focus-time" className="font-mono text-xs text-muted-foreground">
        {clockText(time)}
      </span>
    </div>
  );
}

function TradeDetail({
  trade,
  context,
  viewedTeam,
}: {
  trade: Trade;
  context: RowContext;
  viewedTeam: 100 | 200 | null;
}) {
  const { t } = useTranslation();
  const { stats } = trade;
  const sides = tradeSides(stats, viewedTeam);
  const list = (side: "ally" | "enemy", title: string, rows: Row[]) =>
    rows.length > 0 && (
      <div data-slot="trade-side" data-side={side} className="flex flex-col gap-1">
        <span className="text-3xs uppercase text-muted-foreground">{title}</span>
        {rows.map((row) => (
          <ParticipantRow key={row.participantId} id={row.participantId} context={context}>
            <div className="flex items-baseline justify-between gap-2 text-xs">
              <span className="truncate font-bold">
                {context.championName(row.participantId) ?? ""}
              </span>
              <span>{groupedOrDash(row.damageDealt)} DMG</span>
            </div>
            <Bar
              label={t("modals.matchTimeline.damageToChamps")}
              value=""
              percent={share(row.damageDealt, stats.totalDamageDealt)}
              tone="bg-warning-500"
            />
            <Bar
              label={t("modals.matchTimeline.damageTaken")}
              value={groupedOrDash(row.damageTaken)}
              percent={share(row.damageTaken, stats.totalDamageTaken)}
              tone="bg-error-500"
            />
          </ParticipantRow>
        ))}
      </div>
    );
  return (
    <div data-slot="trade-detail" className="flex flex-col gap-3">
      <Heading title={t("modals.matchTimeline.tradeAnalysis")} time={trade.timestamp} />
      <div className="flex items-center justify-around gap-2">
        <div className="flex flex-col items-center gap-1">
          <ChampionIcon
            name={context.championName(trade.killerId)}
            version={context.version}
            alt={t("modals.matchTimeline.killerAlt")}
            className={mergeClasses(
              "size-14 rounded-full border-2",
              teamOf(trade.killerId) === 100 ? "border-info-500" : "border-error-500",
            )}
          />
          <span className="text-xs font-bold">{context.championName(trade.killerId) ?? ""}</span>
        </div>
        <Sword className="size-5 text-error-400" aria-hidden />
        <div className="flex flex-col items-center gap-1">
          <ChampionIcon
            name={context.championName(trade.victimId)}
            version={context.version}
            alt={t("modals.matchTimeline.victimAlt")}
            className="size-14 rounded-full opacity-50 grayscale"
          />
          <span className="text-xs text-muted-foreground">
            {context.championName(trade.victimId) ?? ""}
          </span>
        </div>
      </div>
      <div className="flex flex-col gap-2">
        <span className="text-xs font-bold uppercase">
          {t("modals.matchTimeline.tradeMetrics")}
        </span>
        {list("ally", t("modals.matchTimeline.ally"), sides.ally)}
        {list("enemy", t("modals.matchTimeline.enemy"), sides.enemy)}
      </div>
    </div>
  );
}

function MomentDetail({ moment, context }: { moment: KeyMoment; context: RowContext }) {
  const { t } = useTranslation();
  const portrait = momentIcon(moment, true, iconTables);
  const blue = moment.killerTeamId === 100 || teamOf(moment.killerId ?? 0) === 100;
  // The title already names the dragon's element or the tower's tier, in the reader's language.
  const heading = moment.title;
  const { stats } = moment;
  const impact = (team: 100 | 200, tone: string) =>
    stats &&
    impactRows(stats, team).map((row) => (
      <ParticipantRow key={row.participantId} id={row.participantId} context={context}>
        <div className="flex items-baseline justify-between gap-2 text-xs">
          <span className="truncate font-bold">
            {context.championName(row.participantId) ?? ""}
          </span>
          <span data-slot="impact-value">{groupedOrDash(row.value)}</span>
        </div>
        <div className="h-1.5 bg-white/10">
          <div
            data-slot="impact-bar"
            className={mergeClasses("h-full", tone)}
            style={{ width: `${row.percent}%` }}
          />
        </div>
      </ParticipantRow>
    ));
  return (
    <div data-slot="moment-detail" className="flex flex-col gap-3">
      <Heading title={t("modals.matchTimeline.momentDetail")} time={moment.timestamp} />
      <div className="flex items-center gap-3">
        <div className="relative flex size-14 shrink-0 items-center justify-center border border-line bg-background">
          {portrait ? (
            <img src={portrait} alt="" className="size-12 rounded-full" />
          ) : moment.type === "objective" ? (
            <Flag className="size-7 text-epic-400" aria-hidden />
          ) : (
            <Landmark className="size-7 text-warning-400" aria-hidden />
          )}
          <span
            data-slot="team-dot"
            data-team={blue ? "blue" : "red"}
            className={mergeClasses(
              "absolute -right-1 -top-1 size-3 rounded-full",
              blue ? "bg-info-500" : "bg-error-500",
            )}
          />
        </div>
        <div className="flex min-w-0 flex-col">
          <span className="truncate text-sm font-black uppercase">{heading}</span>
          <span data-slot="moment-description" className="text-xs text-muted-foreground">
            {moment.description}
          </span>
        </div>
      </div>
      {moment.killerId ? (
        <div className="flex items-center gap-2 text-xs">
          <span className="text-muted-foreground">{t("modals.matchTimeline.securedBy")}</span>
          <ChampionIcon
            name={context.championName(moment.killerId)}
            version={context.version}
            className="size-6"
          />
          <span className="font-bold">{context.championName(moment.killerId) ?? ""}</span>
          {(moment.goldReward ?? 0) > 0 && (
            <span className="ml-auto text-warning-400">
              +{moment.goldReward}G{" "}
              <span className="text-muted-foreground">{t("modals.matchTimeline.teamGold")}</span>
            </span>
          )}
        </div>
      ) : (
        <p className="text-xs text-muted-foreground">
          {t("modals.matchTimeline.noDirectExecutor")}
        </p>
      )}
      {stats && (
        <div className="flex flex-col gap-1">
          <span className="text-xs font-bold uppercase">
            {t("modals.matchTimeline.momentImpact")}
          </span>
          {impact(100, "bg-info-500")}
          {impact(200, "bg-error-500")}
        </div>
      )}
    </div>
  );
}

export const FocusPanel = memo(function FocusPanel({
  focus,
  viewedTeam,
  selectedIds,
  championName,
  version,
}: FocusPanelProps) {
  const { t } = useTranslation();
  const [compact, setCompact] = useState<ReadonlySet<number>>(() => new Set());
  const [open, setOpen] = useState<OpenSides>({ blue: true, red: true });
  const context: RowContext = {
    selected: new Set(selectedIds),
    compact,
    onToggleCompact: (id) =>
      setCompact((current) => {
        const next = new Set(current);
        if (!next.delete(id)) next.add(id);
        return next;
      }),
    championName,
    version,
  };
  return (
    <div
      data-slot="focus-panel"
      data-focus-kind={focus?.kind ?? "none"}
      className="flex min-h-0 flex-col overflow-y-auto border border-line bg-panel p-3"
    >
      {!focus && (
        <div className="flex flex-1 flex-col items-center justify-center gap-2 py-10 text-center">
          <Crosshair className="size-8 text-muted-foreground" aria-hidden />
          <span className="text-sm font-bold">{t("modals.matchTimeline.selectEvent")}</span>
          <span className="text-xs text-muted-foreground">
            {t("modals.matchTimeline.selectEventHint")}
          </span>
        </div>
      )}
      {focus?.kind === "fight" && (
        <FightDetail fight={focus.fight} context={context} open={open} setOpen={setOpen} />
      )}
      {focus?.kind === "trade" && (
        <TradeDetail trade={focus.trade} context={context} viewedTeam={viewedTeam} />
      )}
      {focus?.kind === "moment" && <MomentDetail moment={focus.moment} context={context} />}
    </div>
  );
});
