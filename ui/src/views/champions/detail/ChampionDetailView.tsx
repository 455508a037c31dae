import { useState } from "react";
import { motion } from "framer-motion";
import { ArrowLeft, Info, ShoppingCart, Swords, TrendingUp, Trophy, Users, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../../components/mergeClasses";
import { Tooltip, TooltipContent, TooltipTrigger } from "../../../components/Tooltip";
import { DialogTitle } from "../../../components/Dialog";
import type { ModalViewProps } from "../../../layout/modalView";
import { findChampionByKey, ownEntry } from "../../../static-data/documents";
import { FallbackImage } from "../../../static-data/FallbackImage";
import { useChampionsData, useItemsData } from "../../../queries/staticData";
import type { ChampionRecord, ItemsDocument } from "../../../static-data/types";
import { championIconUrl, championSplashUrl, itemIconUrl } from "../../../static-data/urls";
import { appStore } from "../../../stores/appStore";
import { dialogOf, uiStore } from "../../../stores/uiStore";
import { finite, list, member, text } from "../../../core/records/read";
import { Spin } from "../../../components/motion/Pulse";
import { blockTitle, buildsView, classLabel, seasonFigures, type ShownBlock } from "./detailRules";
import {
  abilityImageUrl,
  ITEM_PLACEHOLDER,
  useChampionDetail,
  type ChampionDetailRecord,
} from "../../../queries/championDetail";
import { useChampionBuilds } from "../../../queries/championBuilds";
import { RichText } from "./RichText";
import { sanitizeDescription } from "./sanitize";

const TABS = ["passive", "Q", "W", "E", "R"] as const;
type Tab = (typeof TABS)[number];

function Spinner({ colour, label }: { colour: string; label: string }) {
  return (
    <div
      role="status"
      className="flex flex-col items-center justify-center gap-3 py-10 text-sm text-muted-foreground"
    >
      <Spin className={mergeClasses("size-8 border-2 border-t-transparent", colour)} />
      {label}
    </div>
  );
}

function IdentificationError() {
  const { t } = useTranslation();
  const closeAllModals = uiStore((state) => state.closeAllModals);
  return (
    <div
      data-testid="champion-detail-error"
      className="flex flex-1 items-center justify-center p-8"
    >
      <div className="w-full max-w-sm space-y-4 border border-line bg-panel p-6 text-center">
        <span className="mx-auto flex size-12 items-center justify-center border border-destructive/50 bg-destructive/10 text-destructive">
          <X aria-hidden className="size-6" />
        </span>
        <DialogTitle className="font-display text-lg uppercase">
          {t("modals.championDetail.errorTitle")}
        </DialogTitle>
        <p className="text-sm text-muted-foreground">{t("modals.championDetail.errorDesc")}</p>
        <button
          type="button"
          onClick={closeAllModals}
          className="w-full border border-destructive bg-destructive/15 py-2 text-sm font-semibold uppercase text-destructive hover:bg-destructive/25"
        >
          {t("modals.championDetail.closeReport")}
        </button>
      </div>
    </div>
  );
}

function SeasonFiguresBlock({ record }: { record: unknown }) {
  const { t } = useTranslation();
  const figures = seasonFigures(record);
  const tiles = [
    {
      label: t("champions.seasonalStats.winRate"),
      icon: Trophy,
      colour: "text-gold-400",
      value: figures.winRate,
      sub: figures.record,
      id: "winrate",
    },
    {
      label: t("champions.seasonalStats.kda"),
      icon: TrendingUp,
      colour: "text-info-400",
      value: figures.kda,
      sub: figures.line,
      id: "kda",
    },
    {
      label: t("champions.seasonalStats.games"),
      icon: Users,
      colour: "text-epic-400",
      value: figures.games,
      sub: t("champions.seasonalStats.gamesPlayed"),
      id: "games",
    },
  ];
  return (
    <section className="space-y-3">
      <h3 className="flex items-center gap-2 font-display text-base font-bold uppercase tracking-wide">
        <TrendingUp aria-hidden className="size-4 text-primary" />
        {t("champions.seasonalStats.title")}
      </h3>
      <div className="grid gap-3 sm:grid-cols-3">
        {tiles.map((tile) => (
          <div
            key={tile.id}
            data-figure={tile.id}
            className="border border-line bg-panel/80 p-4 transition-transform hover:scale-[1.02]"
          >
            <div
              className={mergeClasses(
                "flex items-center gap-2 text-3xs font-semibold uppercase tracking-wider",
                tile.colour,
              )}
            >
              <tile.icon aria-hidden className="size-3.5" />
              {tile.label}
            </div>
            <div data-testid="figure-value" className="mt-1 font-display text-2xl font-black">
              {tile.value}
            </div>
            <div className="font-mono text-xs text-muted-foreground">{tile.sub}</div>
          </div>
        ))}
      </div>
    </section>
  );
}

function Abilities({ detail, version }: { detail: ChampionDetailRecord; version: string }) {
  const { t } = useTranslation();
  const [tab, setTab] = useState<Tab>("passive");
  const spells = list(detail.spells);
  const ability = tab === "passive" ? detail.passive : spells[TABS.indexOf(tab) - 1];
  const image =
    tab === "passive"
      ? abilityImageUrl("passive", member(member(ability, "image"), "full"), version)
      : abilityImageUrl("spell", member(member(ability, "image"), "full"), version);
  return (
    <section data-testid="abilities" className="space-y-3">
      <h3 className="flex items-center gap-2 font-display text-base font-bold uppercase tracking-wide">
        <Swords aria-hidden className="size-4 text-error-400" />
        {t("champions.abilities.title")}
      </h3>
      <div role="tablist" className="flex gap-2">
        {TABS.map((key) => (
          <button
            key={key}
            type="button"
            role="tab"
            aria-selected={tab === key}
            onClick={() => setTab(key)}
            className={mergeClasses(
              "border px-3 py-1.5 text-xs font-bold uppercase",
              tab === key
                ? "border-success-400 bg-success-400/15 text-success-300 shadow-[0_0_12px_rgb(52_211_153/0.35)]"
                : "border-line text-muted-foreground hover:text-foreground",
            )}
          >
            {key === "passive" ? t("champions.abilities.passive") : key}
          </button>
        ))}
      </div>
      <motion.div
        key={tab}
        initial={{ opacity: 0, x: 16 }}
        animate={{ opacity: 1, x: 0 }}
        transition={{ duration: 0.25 }}
        className="flex gap-4 border border-line bg-panel/80 p-4"
      >
        <div className="relative size-20 shrink-0">
          {image ? (
            <img src={image} alt="" className="size-20 border border-line" />
          ) : (
            <span className="block size-20 bg-muted" />
          )}
          {tab !== "passive" ? (
            <span className="absolute -bottom-1 -right-1 flex size-6 items-center justify-center bg-success-500 text-xs font-bold text-black">
              {tab}
            </span>
          ) : null}
        </div>
        <div className="min-w-0 space-y-1">
          <span className="bg-success-400/15 px-1.5 text-3xs font-bold uppercase text-success-300">
            {tab === "passive"
              ? t("champions.abilities.passiveTactical")
              : t("champions.abilities.ability", { key: tab })}
          </span>
          <div data-testid="ability-name" className="font-display text-lg font-bold">
            {text(member(ability, "name"))}
          </div>
          <p
            data-testid="ability-description"
            className="text-sm leading-relaxed text-muted-foreground"
          >
            <RichText nodes={sanitizeDescription(member(ability, "description"))} />
          </p>
        </div>
      </motion.div>
    </section>
  );
}

function ItemSquare({
  id,
  count,
  items,
  version,
}: {
  id: number;
  count: number;
  items: ItemsDocument | undefined;
  version: string;
}) {
  const { t } = useTranslation();
  const item = ownEntry(items, String(id));
  const gold = member(member(item, "gold"), "total");
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <span
          data-testid="build-item"
          className="relative block size-10 border border-line transition-transform hover:scale-110"
        >
          <FallbackImage
            src={itemIconUrl(id, version)}
            fallback={ITEM_PLACEHOLDER}
            alt=""
            className="size-full"
          />
          {count > 1 ? (
            <span
              data-testid="item-count"
              className="absolute bottom-0 right-0 bg-black/80 px-0.5 font-mono text-3xs"
            >
              x{count}
            </span>
          ) : null}
        </span>
      </TooltipTrigger>
      {/* A dark panel: the amber name and the yellow price vanish on the primary (gold) fill. */}
      <TooltipContent
        data-testid="item-tooltip"
        className="border border-line bg-panel text-foreground shadow-lg"
      >
        <div className="max-w-56 space-y-1 text-xs">
          <div className="font-semibold text-warning-400">
            {text(item?.name) || t("champions.builds.item")}
          </div>
          {text(item?.plaintext) ? (
            <div className="text-muted-foreground">{text(item?.plaintext)}</div>
          ) : null}
          {typeof gold === "number" && Number.isFinite(gold) ? (
            <div className="text-gold-400">
              {gold} {t("champions.builds.gold")}
            </div>
          ) : null}
        </div>
      </TooltipContent>
    </Tooltip>
  );
}

function Builds({ assetId, version }: { assetId: string; version: string }) {
  const { t } = useTranslation();
  const builds = useChampionBuilds(assetId);
  const items = useItemsData();
  const view = builds.isSuccess ? buildsView(builds.data) : ({ kind: "notAvailable" } as const);
  const blocks: ShownBlock[] = view.kind === "blocks" ? view.blocks : [];
  return (
    <section data-testid="builds" className="space-y-3">
      <h3 className="flex items-center gap-2 font-display text-base font-bold uppercase tracking-wide">
        <span className="flex size-7 items-center justify-center bg-warning-500/15 text-warning-400">
          <ShoppingCart aria-hidden className="size-4" />
        </span>
        {t("champions.builds.title")}
      </h3>
      {builds.isPending ? (
        <Spinner colour="border-warning-400" label={t("champions.builds.calculating")} />
      ) : view.kind === "notAvailable" ? (
        <p data-testid="builds-unavailable" className="text-sm italic text-muted-foreground">
          {t("champions.builds.notAvailable")}
        </p>
      ) : view.kind === "noItems" ? (
        <p data-testid="builds-empty" className="text-sm italic text-muted-foreground">
          {t("champions.builds.noItems")}
        </p>
      ) : (
        blocks.map((block, index) => (
          <div
            key={index}
            data-testid="build-block"
            className="space-y-2 border border-line bg-panel/80 p-3"
          >
            <div className="text-3xs font-semibold uppercase tracking-[0.2em] text-muted-foreground">
              {blockTitle(block.type, t)}
            </div>
            <div className="flex flex-wrap gap-2">
              {block.items.map((item, position) => (
                <ItemSquare
                  key={position}
                  id={item.id}
                  count={item.count}
                  items={items.data}
                  version={version}
                />
              ))}
            </div>
          </div>
        ))
      )}
    </section>
  );
}

function Body({ champion, record }: { champion: ChampionRecord; record: unknown }) {
  const { t } = useTranslation();
  const version = appStore((state) => state.dataDragonVersion);
  const stackDepth = uiStore((state) => state.navigationStack.length);
  const goBack = uiStore((state) => state.goBack);
  const closeAllModals = uiStore((state) => state.closeAllModals);
  const detail = useChampionDetail(champion.id);
  const tags = list(champion.tags).filter((tag): tag is string => typeof tag === "string");
  return (
    <div
      data-testid="champion-detail"
      className="relative flex min-h-0 flex-1 flex-col overflow-hidden"
    >
      <img
        src={championSplashUrl(champion.id, 0)}
        alt=""
        className="pointer-events-none absolute inset-0 size-full scale-110 object-cover opacity-10 blur-md"
      />
      <div className="pointer-events-none absolute inset-0 bg-gradient-to-b from-transparent to-background" />
      <div className="relative h-72 shrink-0 overflow-hidden">
        <img
          src={championSplashUrl(champion.id, 0)}
          alt=""
          className="absolute inset-0 size-full object-cover object-top"
        />
        <div className="absolute inset-0 bg-gradient-to-t from-background via-background/40 to-transparent" />
        <div className="absolute right-3 top-3 flex gap-2">
          {stackDepth > 1 ? (
            <button
              type="button"
              aria-label={t("common.back")}
              onClick={goBack}
              className="flex size-9 items-center justify-center border border-line bg-black/50 hover:text-primary"
            >
              <ArrowLeft aria-hidden className="size-4" />
            </button>
          ) : null}
          <button
            type="button"
            aria-label={t("common.close")}
            onClick={closeAllModals}
            className="flex size-9 items-center justify-center border border-line bg-black/50 hover:text-primary"
          >
            <X aria-hidden className="size-4" />
          </button>
        </div>
        <div className="absolute bottom-4 left-6 flex items-end gap-5">
          <img
            src={championIconUrl(champion.id, version)}
            alt=""
            className="size-32 border-4 border-background shadow-[0_20px_40px_rgb(0_0_0/0.7)] transition-transform hover:scale-105"
          />
          <div className="space-y-1 pb-1">
            <div className="flex flex-wrap gap-1.5">
              {tags.map((tag, index) => (
                <span
                  key={index}
                  className="border border-primary/40 bg-primary/15 px-1.5 text-3xs font-bold uppercase text-primary"
                >
                  {classLabel(tag, t)}
                </span>
              ))}
            </div>
            <DialogTitle
              data-testid="detail-name"
              className="font-display text-5xl font-black uppercase tracking-wide"
            >
              {text(champion.name)}
            </DialogTitle>
            <div className="text-sm uppercase tracking-wider text-primary">
              {text(champion.title)}
            </div>
          </div>
        </div>
      </div>
      <div className="relative min-h-0 flex-1 overflow-y-auto p-6">
        {detail.isPending ? (
          <Spinner colour="border-success-400" label={t("modals.championDetail.loadingFiles")} />
        ) : (
          <div className="grid gap-6 lg:grid-cols-3">
            <div className="space-y-6 lg:col-span-2">
              <SeasonFiguresBlock record={record} />
              {detail.isSuccess ? <Abilities detail={detail.data} version={version} /> : null}
            </div>
            <div className="space-y-6">
              <Builds assetId={champion.id} version={version} />
              <div className="flex gap-3 border border-success-500/30 bg-success-500/5 p-4">
                <span className="flex size-8 shrink-0 items-center justify-center bg-success-500/15 text-success-400">
                  <Info aria-hidden className="size-4" />
                </span>
                <div>
                  <div className="text-sm font-semibold">
                    {t("modals.championDetail.quillmereRecommendation")}
                  </div>
                  <p className="text-xs text-muted-foreground">
                    {t("modals.championDetail.recommendationDesc")}
                  </p>
                </div>
              </div>
            </div>
          </div>
        )}
      </div>
    </div>
  );
}

export default function ChampionDetailView(_props: ModalViewProps) {
  const { t } = useTranslation();
  const record = uiStore((state) => dialogOf(state, "championDetail")?.champion ?? null);
  const champions = useChampionsData();
  const champion = findChampionByKey(champions.data, finite(member(record, "champion_id")));
  // While the list loads the champion cannot be told missing yet.
  if (champions.isPending && !champion) {
    return (
      <div
        data-testid="champion-detail-loading"
        className="flex flex-1 items-center justify-center"
      >
        <DialogTitle className="sr-only">{t("common.loading")}</DialogTitle>
        <Spinner colour="border-success-400" label={t("modals.championDetail.loadingFiles")} />
      </div>
    );
  }
  if (!champion || typeof champion.id !== "string" || champion.id === "")
    return <IdentificationError />;
  return <Body champion={champion} record={record} />;
}
