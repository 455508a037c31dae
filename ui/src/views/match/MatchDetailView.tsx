import { useRef, type ReactNode } from "react";
import {
  ArrowLeft,
  CircleHelp,
  Clock,
  Crosshair,
  Flame,
  Info,
  Shield,
  Skull,
  Star,
  Swords,
  Trophy,
  X,
  Zap,
  type LucideIcon,
} from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { mergeClasses } from "../../components/mergeClasses";
import { performanceRankClass } from "../../components/performance/rating";
import { services } from "../../core/services";
import { useSteppedLoop, applyOpacity } from "../../components/motion/steppedLoop";
import { FallbackImage } from "../../static-data/FallbackImage";
import { championIconUrl, itemIconUrl } from "../../static-data/urls";
import { addressVersion } from "../../core/version";
import { appStore } from "../../stores/appStore";
import { dialogOf, uiStore } from "../../stores/uiStore";
import { minutesSeconds, timeAgo } from "../../components/matchFormats";
import {
  readMatch,
  type Match,
  type Participant,
  type TeamObjectiveCounts,
} from "../../core/records/matchRecord";
import { ItemTiles, RoleBadge, RuneIcons, SpellIcons } from "../../components/MatchPieces";
import {
  buildMilestones,
  detailFigures,
  sideTotals,
  type Milestone,
  type MilestoneTone,
} from "./milestones";
import type { es } from "../../i18n/es";

const minimapIcon = (name: string) =>
  `${services.communityMirror}/latest/game/assets/ux/minimap/icons/${name}.png`;

const TONES: Readonly<Record<MilestoneTone, string>> = {
  red: "border-error-500/50 bg-error-500/15 text-error-400",
  yellow: "border-gold-400/50 bg-gold-400/15 text-gold-300",
  orange: "border-ember-500/50 bg-ember-500/15 text-ember-400",
  blue: "border-info-500/50 bg-info-500/15 text-info-400",
  deepOrange: "border-ember-700/60 bg-ember-700/20 text-ember-500",
  emerald: "border-success-500/50 bg-success-500/15 text-success-400",
  purple: "border-epic-500/50 bg-epic-500/15 text-epic-400",
  white: "border-white/40 bg-white/10 text-white",
  muted: "border-line bg-muted/40 text-muted-foreground",
};

const MILESTONE_ICONS: Readonly<Record<Milestone["key"], LucideIcon | "tower">> = {
  firstBlood: Swords,
  pentaKill: Trophy,
  quadraKill: Flame,
  tripleKill: Zap,
  streak: Flame,
  firstTower: "tower",
  perfectGame: Shield,
  aggressive: Skull,
  consistent: Info,
};

const OBJECTIVES: readonly {
  field: keyof TeamObjectiveCounts;
  icon: string;
  key: keyof (typeof es)["modals"]["matchDetail"]["objectives"];
}[] = [
  { field: "tower", icon: "tower", key: "towers" },
  { field: "dragon", icon: "dragon", key: "dragons" },
  { field: "baron", icon: "baron", key: "barons" },
  { field: "inhibitor", icon: "inhibitor", key: "inhibitors" },
  { field: "rift_herald", icon: "riftherald", key: "heralds" },
  { field: "horde", icon: "grub", key: "grubs" },
];

function Tile({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1 border border-line bg-panel p-3">
      <span className="text-3xs font-black uppercase tracking-[0.15em] text-muted-foreground">
        {label}
      </span>
      <span className="text-lg font-black">{children}</span>
    </div>
  );
}

// The champion image's glow pulses through the stepped loop, not on every animation frame.
function GlowingChampion({ match, version }: { match: Match; version: string }) {
  const glow = useRef<HTMLDivElement | null>(null);
  useSteppedLoop(glow, {
    frames: { opacity: [0.35, 0.8, 0.35] },
    periodMs: 3000,
    stepMs: 100,
    apply: applyOpacity,
  });
  return (
    <div className="relative size-24 shrink-0">
      <div
        ref={glow}
        className={mergeClasses(
          "absolute -inset-2 blur-lg",
          match.win ? "bg-success-500/50" : "bg-error-500/50",
        )}
        aria-hidden
      />
      <FallbackImage
        src={championIconUrl(match.championName, version)}
        alt={match.championName}
        className={mergeClasses(
          "relative size-24 border-2",
          match.win ? "border-success-500" : "border-error-500",
        )}
      />
    </div>
  );
}

function ParticipantRow({
  player,
  highlighted,
  version,
}: {
  player: Participant;
  highlighted: boolean;
  version: string;
}) {
  return (
    <div
      data-slot="participant-row"
      data-local={highlighted ? "" : undefined}
      className={mergeClasses(
        "flex flex-wrap items-center gap-x-2 gap-y-1 border-b border-line/50 p-2",
        highlighted && "bg-success-500/15",
      )}
    >
      <div className="relative size-12 shrink-0">
        <FallbackImage
          src={championIconUrl(player.championName, version)}
          alt={player.championName}
          className="size-full"
        />
        <RoleBadge position={player.position} />
      </div>
      <div className="flex min-w-24 flex-1 flex-col">
        <span
          className={mergeClasses("truncate text-sm font-bold", highlighted && "text-success-400")}
        >
          {player.summonerName}
        </span>
        <span className="text-xs whitespace-nowrap text-muted-foreground">
          {player.kills} / {player.deaths} / {player.assists}
        </span>
      </div>
      <SpellIcons spells={player.spells} version={version} size="size-4" />
      <RuneIcons runes={player.runes} size="size-4" />
      <div className="flex w-10 flex-col items-end">
        <span
          className={mergeClasses(
            "text-sm font-black",
            performanceRankClass(player.performanceRank),
          )}
        >
          {player.performanceRank}
        </span>
        <span className="text-3xs text-muted-foreground">{player.score.toFixed(1)}</span>
      </div>
      <div className="basis-full pl-14">
        <ItemTiles items={player.items} version={version} size="size-6" />
      </div>
    </div>
  );
}

function SidePanel({
  side,
  match,
  version,
}: {
  side: "allies" | "enemies";
  match: Match;
  version: string;
}) {
  const { t } = useTranslation();
  const players = match[side];
  const totals = sideTotals(players);
  const objectives = match.objectives?.[side];
  const ally = side === "allies";
  return (
    <div
      className={mergeClasses(
        "flex flex-col border",
        ally ? "border-success-500/40" : "border-error-500/40",
      )}
      data-slot={`side-${side}`}
    >
      <div
        className={mergeClasses(
          "flex items-center justify-between p-2",
          ally ? "bg-success-500/10" : "bg-error-500/10",
        )}
      >
        <span
          className={mergeClasses(
            "text-xs font-black uppercase",
            ally ? "text-success-400" : "text-error-400",
          )}
        >
          {t(ally ? "modals.matchDetail.allies" : "modals.matchDetail.enemies")}
        </span>
        <span className="font-mono text-xs">
          {totals.kills} / {totals.deaths} / {totals.assists}
        </span>
      </div>
      {objectives && (
        <div
          className="flex flex-wrap gap-3 border-b border-line/50 p-2"
          data-slot="objective-strip"
        >
          {OBJECTIVES.map((o) => (
            <span
              key={o.field}
              className="flex items-center gap-1 text-xs"
              title={t(`modals.matchDetail.objectives.${o.key}`)}
            >
              <FallbackImage src={minimapIcon(o.icon)} alt="" className="size-4" />
              {objectives[o.field]}
            </span>
          ))}
        </div>
      )}
      {players.map((player, i) => (
        <ParticipantRow
          key={`${player.puuid}#${i}`}
          player={player}
          highlighted={ally && player.isLocal}
          version={version}
        />
      ))}
    </div>
  );
}

function MilestoneIcon({ icon: Icon }: { icon: LucideIcon | "tower" }) {
  if (Icon === "tower")
    return <FallbackImage src={minimapIcon("tower")} alt="" className="size-6" />;
  return <Icon className="size-5" />;
}

function MilestoneCard({ milestone }: { milestone: Milestone }) {
  const { t } = useTranslation();
  const icon = MILESTONE_ICONS[milestone.key];
  const base = `modals.matchDetail.events.${milestone.key}` as const;
  return (
    <div
      className="flex items-center gap-3 border border-line bg-panel p-2"
      data-slot="milestone"
      data-type={milestone.type}
    >
      <div
        className={mergeClasses(
          "flex size-10 shrink-0 items-center justify-center border",
          TONES[milestone.tone],
        )}
      >
        <MilestoneIcon icon={icon} />
      </div>
      <div className="flex flex-col">
        <span className="text-3xs font-black uppercase tracking-[0.15em] text-muted-foreground">
          {t(`${base}.time`)}
        </span>
        <span className="text-sm">{t(`${base}.desc`, { count: milestone.count })}</span>
      </div>
    </div>
  );
}

export default function MatchDetailView() {
  const { t, i18n } = useTranslation();
  const selected = uiStore((state) => dialogOf(state, "matchDetail")?.match);
  const stackDepth = uiStore((state) => state.navigationStack.length);
  const goBack = uiStore((state) => state.goBack);
  const closeAllModals = uiStore((state) => state.closeAllModals);
  const openDialog = uiStore((state) => state.openDialog);
  const version = addressVersion(appStore((state) => state.dataDragonVersion));
  const match = readMatch(selected);
  if (!match) return <div data-view="match-detail" data-state="empty" />;

  const figures = detailFigures(match);
  const milestones = buildMilestones(match);
  const ago =
    timeAgo(match.timestamp, i18n.language === "es") ?? t("commandCenter.recentActivity.recently");
  return (
    <div
      data-view="match-detail"
      data-state="ready"
      className="flex min-h-0 flex-1 flex-col overflow-y-auto"
    >
      <header
        className={mergeClasses(
          "flex flex-wrap items-center gap-4 border-b border-line p-6",
          match.win ? "bg-success-500/5" : "bg-error-500/5",
        )}
      >
        <GlowingChampion match={match} version={version} />
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <h2 className="truncate text-3xl font-black uppercase italic">{match.championName}</h2>
          <div className="flex flex-wrap items-center gap-2 text-xs">
            <span
              data-slot="outcome"
              className={mergeClasses(
                "border px-2 py-0.5 font-black uppercase",
                match.win
                  ? "border-success-500/60 text-success-400"
                  : "border-error-500/60 text-error-400",
              )}
            >
              {t(match.win ? "modals.matchDetail.victory" : "modals.matchDetail.defeat")}
            </span>
            <span className="text-muted-foreground">SoloQ · {ago}</span>
            <span className="flex items-center gap-1 border border-line px-2 py-0.5">
              <Clock className="size-3" /> {minutesSeconds(match.duration)}
            </span>
          </div>
          <Button
            size="sm"
            className="w-fit"
            onClick={() => openDialog({ name: "matchTimeline", match: match.raw, puuid: null })}
            data-slot="view-details"
          >
            {t("modals.matchDetail.viewDetails")}
          </Button>
        </div>
        <div className="flex gap-1 self-start">
          {stackDepth > 1 && (
            <Button
              variant="ghost"
              size="icon-sm"
              onClick={goBack}
              aria-label={t("common.back")}
              data-slot="back"
            >
              <ArrowLeft />
            </Button>
          )}
          <Button
            variant="ghost"
            size="icon-sm"
            onClick={closeAllModals}
            aria-label={t("common.close")}
            data-slot="close"
          >
            <X />
          </Button>
        </div>
      </header>
      <div className="flex flex-col gap-6 p-6">
        <div className="grid grid-cols-2 gap-3 xl:grid-cols-4" data-slot="stat-tiles">
          <Tile label={t("modals.matchDetail.performance")}>
            {match.kills} / {match.deaths} / {match.assists}
          </Tile>
          <Tile label={t("modals.matchDetail.kdaRatio")}>
            <span className="text-success-400">{figures.kdaRatio}</span>
          </Tile>
          <Tile label={t("modals.matchDetail.csMin")}>
            {match.cs}{" "}
            <span className="text-sm text-muted-foreground">({figures.csPerMinute})</span>
          </Tile>
          <Tile label={t("modals.matchDetail.totalGold")}>{figures.gold}</Tile>
        </div>
        <div className="grid grid-cols-1 gap-6 xl:grid-cols-12">
          <section className="flex flex-col gap-2 xl:col-span-7">
            <h3 className="flex items-center gap-2 text-xs font-black uppercase tracking-[0.15em] text-muted-foreground">
              <Crosshair className="size-4" /> {t("modals.matchDetail.combatLoad")}
            </h3>
            <div className="flex gap-4">
              <div className="grid grid-cols-4 gap-1">
                {match.items.map((id, i) => (
                  <div key={i} className="size-12 border border-line bg-surface-muted">
                    {id > 0 && (
                      <FallbackImage src={itemIconUrl(id, version)} alt="" className="size-full" />
                    )}
                  </div>
                ))}
              </div>
              <RuneIcons runes={match.runes} size="size-8" />
            </div>
          </section>
          <section className="flex flex-col gap-2 xl:col-span-5">
            <h3 className="flex items-center gap-2 text-xs font-black uppercase tracking-[0.15em] text-muted-foreground">
              <Star className="size-4" /> {t("modals.matchDetail.tacticalMilestones")}
            </h3>
            {milestones.map((m) => (
              <MilestoneCard key={m.key} milestone={m} />
            ))}
          </section>
        </div>
        <section className="flex flex-col gap-2">
          <h3 className="flex items-center gap-2 text-xs font-black uppercase tracking-[0.15em] text-muted-foreground">
            {t("modals.matchDetail.squadReport")}
            <Button
              variant="ghost"
              size="icon-xs"
              title={t("modals.matchDetail.scoringHelp")}
              aria-label={t("modals.matchDetail.scoringHelp")}
              onClick={() => openDialog({ name: "scoringHelp" })}
            >
              <CircleHelp />
            </Button>
          </h3>
          <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
            <SidePanel side="allies" match={match} version={version} />
            <SidePanel side="enemies" match={match} version={version} />
          </div>
        </section>
      </div>
    </div>
  );
}
