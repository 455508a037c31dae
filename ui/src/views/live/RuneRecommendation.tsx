import { useEffect, useRef, useState, type ReactNode } from "react";
import { Check, Download, Loader2, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useQueryClient } from "@tanstack/react-query";
import { mergeClasses } from "../../components/mergeClasses";
import { Pulsing, Spinning } from "../../components/motion/Motion";
import { Tooltip, TooltipContent, TooltipTrigger } from "../../components/Tooltip";
import { staticImageUrl } from "../../static-data/urls";
import {
  runePageName,
  type ImportTarget,
  type RunePageRecord,
  type RuneRecord,
  type RuneTree,
} from "../../core/records/runes";
import {
  importRunePage,
  invalidateChampionRunes,
  useChampionRunes,
  useRunesData,
} from "../../queries/runes";
import { tabStats } from "./liveRules";
import type { TranslationKey } from "../../i18n/keys";

const KEYSTONE_RINGS = new Map<number, string>([
  [8000, "ring-warning"],
  [8100, "ring-error"],
  [8200, "ring-epic-500"],
  [8300, "ring-jade-400"],
  [8400, "ring-success"],
]);

const SHARD_ICONS = new Map<number, string>([
  [5001, "perk-images/StatMods/StatModsHealthScalingIcon.png"],
  [5002, "perk-images/StatMods/StatModsArmorIcon.png"],
  [5003, "perk-images/StatMods/StatModsMagicResIcon.png"],
  [5005, "perk-images/StatMods/StatModsAttackSpeedIcon.png"],
  [5007, "perk-images/StatMods/StatModsCDRScalingIcon.png"],
  [5008, "perk-images/StatMods/StatModsAdaptiveForceIcon.png"],
  [5010, "perk-images/StatMods/StatModsMoveSpeedIcon.png"],
  [5011, "perk-images/StatMods/StatModsHealthPlusIcon.png"],
]);

const IMPORT_FEEDBACK_MS = 2500;

type ImportState = "idle" | "loading" | "success" | "error";

function RuneImportButton({
  page,
  champName,
  target,
  onImported,
  preview = false,
}: {
  page: RunePageRecord;
  champName: string;
  target: ImportTarget | null;
  onImported?: () => void;
  /** The sample's made-up page must never reach the player's client. */
  preview?: boolean;
}) {
  const { t } = useTranslation();
  const [state, setState] = useState<ImportState>("idle");
  const mounted = useRef(true);
  const timer = useRef<number | undefined>(undefined);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      window.clearTimeout(timer.current);
    };
  }, []);
  const settle = (next: "success" | "error") => {
    if (!mounted.current) return;
    setState(next);
    timer.current = window.setTimeout(
      () => mounted.current && setState("idle"),
      IMPORT_FEEDBACK_MS,
    );
  };
  const click = () => {
    if (preview || state !== "idle") return;
    setState("loading");
    importRunePage({
      primaryStyleId: page.primaryStyleId,
      subStyleId: page.subStyleId,
      selectedPerkIds: page.selectedPerkIds,
      name: runePageName(champName),
      // The page named in the tooltip, so nothing else is overwritten.
      ...(target ? { pageId: target.id } : {}),
    }).then(
      () => {
        settle("success");
        onImported?.();
      },
      () => settle("error"),
    );
  };
  const look = (
    {
      idle: {
        key: "liveGame.selection.importRunes",
        icon: <Download className="size-4" />,
        tone: "bg-brand-primary text-primary-foreground",
      },
      loading: {
        key: "liveGame.selection.importingRunes",
        icon: (
          <Spinning>
            <Loader2 className="size-4" />
          </Spinning>
        ),
        tone: "bg-brand-primary/60 text-primary-foreground",
      },
      success: {
        key: "liveGame.selection.runesImported",
        icon: <Check className="size-4" />,
        tone: "bg-success text-success-foreground",
      },
      error: { key: "common.error", icon: <X className="size-4" />, tone: "bg-error text-white" },
    } satisfies Record<typeof state, { key: TranslationKey; icon: ReactNode; tone: string }>
  )[state];
  const replaces = preview
    ? t("liveGame.selection.importPreviewOnly")
    : target
      ? t("liveGame.selection.importReplaces", { name: target.name })
      : t("liveGame.selection.importReplacesOwn");
  const button = (
    <button
      type="button"
      data-testid="rune-import"
      data-state={state}
      data-preview={preview ? "" : undefined}
      data-target={target?.name}
      disabled={preview || state !== "idle"}
      onClick={click}
      className={mergeClasses(
        "flex w-full items-center justify-center gap-2 py-2 text-sm font-bold uppercase disabled:cursor-default",
        look.tone,
        preview && "opacity-50",
      )}
    >
      {look.icon}
      {t(look.key)}
    </button>
  );
  return (
    <Tooltip delayDuration={150}>
      <TooltipTrigger asChild>
        {/* A disabled button gets no pointer events: its wrapper carries the tooltip. */}
        {preview ? (
          <span tabIndex={0} data-testid="rune-import-preview" className="block">
            {button}
          </span>
        ) : (
          button
        )}
      </TooltipTrigger>
      <TooltipContent side="top" data-testid="rune-import-tooltip">
        {replaces}
      </TooltipContent>
    </Tooltip>
  );
}

function RuneIcon({
  rune,
  selected,
  large,
  ring,
}: {
  rune: RuneRecord;
  selected: boolean;
  large?: boolean;
  ring?: string;
}) {
  return (
    <img
      src={staticImageUrl(rune.icon)}
      alt=""
      title={rune.name}
      data-selected={selected ? "" : undefined}
      className={mergeClasses(
        "rounded-full",
        large ? "size-10" : "size-7",
        selected ? "" : "opacity-20 grayscale",
        selected && ring && `ring-2 ${ring}`,
      )}
    />
  );
}

function TreeHeading({ tree }: { tree: RuneTree }) {
  return (
    <div className="flex min-w-0 items-center gap-2 text-xs font-bold">
      <img src={staticImageUrl(tree.icon)} alt="" className="size-5 shrink-0" />
      <span className="truncate">{tree.name}</span>
    </div>
  );
}

function RuneTrees({
  page,
  primary,
  secondary,
}: {
  page: RunePageRecord;
  primary: RuneTree;
  secondary: RuneTree;
}) {
  const perks = page.selectedPerkIds;
  const primarySelected = new Set(perks.slice(0, 4));
  const secondarySelected = new Set(perks.slice(4, 6));
  const ring = KEYSTONE_RINGS.get(primary.id);
  return (
    <div className="grid grid-cols-3 gap-3">
      <div data-testid="primary-tree" className="col-span-2 flex min-w-0 flex-col gap-2">
        <TreeHeading tree={primary} />
        {primary.slots.map((slot, index) => (
          <div key={index} className="flex items-center gap-2">
            {slot.runes.map((rune) => {
              const selected = primarySelected.has(rune.id);
              return (
                <RuneIcon
                  key={rune.id}
                  rune={rune}
                  selected={selected}
                  large={index === 0 && selected}
                  ring={index === 0 ? ring : undefined}
                />
              );
            })}
          </div>
        ))}
      </div>
      <div data-testid="secondary-tree" className="flex min-w-0 flex-col gap-2">
        <TreeHeading tree={secondary} />
        {secondary.slots.slice(1).map((slot, index) => (
          <div key={index} className="flex items-center gap-1.5">
            {slot.runes.map((rune) => (
              <RuneIcon key={rune.id} rune={rune} selected={secondarySelected.has(rune.id)} />
            ))}
          </div>
        ))}
        <div className="flex flex-col gap-1">
          {perks.slice(6, 9).map((shard, index) => {
            const icon = SHARD_ICONS.get(shard);
            return icon ? (
              <img
                key={index}
                data-testid="shard"
                src={staticImageUrl(icon)}
                alt=""
                className="size-5 rounded-full"
              />
            ) : (
              <span key={index} data-testid="shard" className="size-5 rounded-full bg-muted" />
            );
          })}
        </div>
      </div>
    </div>
  );
}

function keystoneOf(page: RunePageRecord, tree: RuneTree | undefined) {
  return tree?.slots[0]?.runes.find((rune) => rune.id === page.selectedPerkIds[0]);
}

export function RuneRecommendation({
  championId,
  champName,
  position,
  staticPages,
}: {
  championId: number;
  champName: string;
  position: string;
  staticPages?: readonly RunePageRecord[];
}) {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const preview = staticPages !== undefined;
  const runes = useChampionRunes(championId, position, !preview);
  const runesData = useRunesData();
  const pages = staticPages ?? runes.data?.pages ?? [];
  const [selection, setSelection] = useState({ index: 0, championId, count: pages.length });
  // Back to the first page whenever the champion or the number of pages changes.
  if (selection.championId !== championId || selection.count !== pages.length) {
    setSelection({ index: 0, championId, count: pages.length });
  }
  const failed = !preview && runes.isError;
  useEffect(() => {
    if (failed) console.error("[RuneRecommendation] error:", runes.error);
  }, [failed, runes.error]);

  if ((!preview && runes.isPending) || runesData.isPending) {
    return (
      <Pulsing className="grid grid-cols-3 gap-3">
        <div data-testid="runes-skeleton" className="col-span-2 h-40 bg-panel-elevated" />
        <div className="h-40 bg-panel-elevated" />
      </Pulsing>
    );
  }
  if (failed) {
    return (
      <p className="text-xs text-muted-foreground">{t("liveGame.selection.runesUnavailable")}</p>
    );
  }
  const trees = runesData.data ?? [];
  if (pages.length === 0 || trees.length === 0) return null;
  const index = Math.min(selection.index, pages.length - 1);
  const page = pages[index];
  const treeOf = (id: number) => trees.find((tree) => tree.id === id);
  const primary = treeOf(page.primaryStyleId);
  const secondary = treeOf(page.subStyleId);
  if (!primary || !secondary) return null;

  return (
    <section
      data-testid="rune-recommendation"
      className="flex flex-col gap-3 border-t border-line pt-3"
    >
      <div className="flex items-center justify-between gap-2">
        <h4 className="text-xs font-bold tracking-wide text-muted-foreground uppercase">
          {t("liveGame.selection.runesTitle")}
        </h4>
        {pages.length > 1 && (
          <div className="flex flex-wrap justify-end gap-1">
            {pages.map((candidate, i) => {
              const keystone = keystoneOf(candidate, treeOf(candidate.primaryStyleId));
              const sub = treeOf(candidate.subStyleId);
              const stats = tabStats(candidate);
              return (
                <button
                  key={i}
                  type="button"
                  data-testid="rune-tab"
                  aria-pressed={i === index}
                  onClick={() => setSelection({ index: i, championId, count: pages.length })}
                  className={mergeClasses(
                    "flex items-center gap-1 border px-1 py-0.5 text-3xs",
                    i === index
                      ? "border-brand-primary bg-brand-primary/15"
                      : "border-line opacity-40",
                  )}
                >
                  {keystone && (
                    <img
                      src={staticImageUrl(keystone.icon)}
                      alt=""
                      title={keystone.name}
                      className="size-5"
                    />
                  )}
                  {sub && (
                    <img
                      src={staticImageUrl(sub.icon)}
                      alt=""
                      title={sub.name}
                      className="size-3.5"
                    />
                  )}
                  {stats && (
                    <span data-testid="rune-tab-stats" className="font-mono">
                      {stats.rate} {stats.games}
                    </span>
                  )}
                </button>
              );
            })}
          </div>
        )}
      </div>
      <RuneTrees page={page} primary={primary} secondary={secondary} />
      <RuneImportButton
        page={page}
        champName={champName}
        target={preview ? null : (runes.data?.target ?? null)}
        preview={preview}
        onImported={
          preview ? undefined : () => void invalidateChampionRunes(queryClient, championId)
        }
      />
    </section>
  );
}
