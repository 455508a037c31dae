import { animate, motion } from "framer-motion";
import {
  Activity,
  AlertTriangle,
  Brain,
  Coffee,
  Coins,
  Download,
  Eye,
  EyeOff,
  FastForward,
  Flame,
  Ghost,
  Skull,
  Sparkles,
  Star,
  Swords,
  Target,
  TrendingDown,
  TrendingUp,
  Trophy,
  X,
  Zap,
  type LucideIcon,
} from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../../components/mergeClasses";
import { RetryLine } from "../../../components/RetryLine";
import type { ModalViewProps } from "../../../layout/modalView";
import { useSteppedLoop, type SteppedLoopOptions } from "../../../components/motion/steppedLoop";
import { appStore } from "../../../stores/appStore";
import { shownDialogName, uiStore } from "../../../stores/uiStore";
import { useAnalytics } from "../../../queries/useAnalytics";
import { finite, textOrNumber } from "../../../core/records/read";
import type { BadgeIcon, Translator } from "./memes";
import { buildPrintableHtml, printDocument } from "./printable";
import {
  footerStamp,
  kdaText,
  memeReportData,
  reportModel,
  type ReportInputs,
} from "./reportModel";
import { fixedOrDash } from "../../../components/figures";
import { isTranslationKey } from "../../../i18n/keys";

const BADGE_ICONS: Readonly<Record<BadgeIcon, LucideIcon>> = {
  eye: Eye,
  eyeOff: EyeOff,
  coins: Coins,
  ghost: Ghost,
  skull: Skull,
  zap: Zap,
  flame: Flame,
  coffee: Coffee,
  swords: Swords,
  target: Target,
  fastForward: FastForward,
};

const EASE = [0.16, 1, 0.3, 1] as const;

const applyBreath = (element: HTMLElement, sample: Record<"scale" | "opacity", number>) => {
  element.style.transform = `scale(${sample.scale.toFixed(3)})`;
  element.style.opacity = sample.opacity.toFixed(3);
};

// A soft spot drawn as a gradient rather than a blurred box: each of its steps repaints it, and
// a large blur filter makes that repaint expensive where the page is drawn without a GPU.
function BreathingSpot({
  className,
  colour,
  periodMs,
}: {
  className: string;
  colour: string;
  periodMs: number;
}) {
  const ref = useRef<HTMLDivElement | null>(null);
  const options: SteppedLoopOptions<"scale" | "opacity"> = {
    frames: { scale: [1, 1.15, 1], opacity: [0.35, 0.6, 0.35] },
    periodMs,
    stepMs: 250,
    curve: "sine",
    apply: applyBreath,
  };
  useSteppedLoop(ref, options);
  return (
    <div
      ref={ref}
      className={mergeClasses("absolute", className)}
      style={{ background: `radial-gradient(closest-side, ${colour}, transparent)` }}
    />
  );
}

function Ping() {
  const ref = useRef<HTMLSpanElement | null>(null);
  useSteppedLoop(ref, {
    frames: { scale: [1, 2], opacity: [0.7, 0] },
    periodMs: 1000,
    stepMs: 100,
    apply: applyBreath,
  });
  return <span ref={ref} className="absolute inset-0 rounded-full bg-brand-accent/60" />;
}

// A number that springs from the shown value to the new one.
function CountUp({
  value,
  decimals,
  suffix = "",
}: {
  value: number;
  decimals: number;
  suffix?: string;
}) {
  const [shown, setShown] = useState(0);
  const current = useRef(0);
  useEffect(() => {
    const controls = animate(current.current, value, {
      type: "spring",
      duration: 1.2,
      bounce: 0,
      onUpdate: (latest) => {
        current.current = latest;
        setShown(latest);
      },
    });
    return () => controls.stop();
  }, [value]);
  return <>{fixedOrDash(shown, decimals, suffix)}</>;
}

function WinRateRing({ winRate, label }: { winRate: number; label: string }) {
  const radius = 61.5;
  const circumference = 2 * Math.PI * radius;
  const share = Math.max(0, Math.min(100, winRate)) / 100;
  const colour = winRate >= 50 ? "var(--brand-accent)" : "var(--destructive)";
  return (
    <div className="relative size-[132px] print:hidden" data-ring="">
      <svg viewBox="0 0 132 132" className="size-full -rotate-90">
        <circle
          cx="66"
          cy="66"
          r={radius}
          fill="none"
          stroke="rgb(255 255 255 / 0.06)"
          strokeWidth="9"
        />
        <motion.circle
          cx="66"
          cy="66"
          r={radius}
          fill="none"
          stroke={colour}
          strokeWidth="9"
          strokeLinecap="round"
          strokeDasharray={circumference}
          initial={{ strokeDashoffset: circumference }}
          animate={{ strokeDashoffset: circumference * (1 - share) }}
          transition={{ duration: 1.4, delay: 0.2, ease: EASE }}
          style={{ filter: `drop-shadow(0 0 6px ${colour})` }}
        />
      </svg>
      <div className="absolute inset-0 flex flex-col items-center justify-center">
        <span className="text-2xl font-black">
          <CountUp value={winRate} decimals={0} suffix="%" />
        </span>
        <span className="text-3xs uppercase tracking-wider text-muted-foreground">{label}</span>
      </div>
    </div>
  );
}

const block = (index: number) => ({
  initial: { opacity: 0, y: 24 },
  animate: { opacity: 1, y: 0 },
  transition: { duration: 0.6, delay: 0.08 * index, ease: EASE },
});

function CloseButton({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation();
  return (
    <button
      type="button"
      data-action="close-report"
      onClick={onClose}
      title={t("common.close")}
      aria-label={t("common.close")}
      className="p-1.5 text-muted-foreground hover:text-foreground"
    >
      <X aria-hidden className="size-5" />
    </button>
  );
}

export default function MemeReportView(_props: ModalViewProps) {
  const { t } = useTranslation();
  const summoner = appStore((state) => state.summonerData);
  const region = appStore((state) => state.selectedRegion);
  const year = appStore((state) => state.selectedYear);
  const split = appStore((state) => state.selectedSplit);
  const active = uiStore((state) => shownDialogName(state) === "memeReport");
  const closeAllModals = uiStore((state) => state.closeAllModals);
  const [hoveredBar, setHoveredBar] = useState<number | null>(null);
  const query = useAnalytics({
    region: region ?? "la1",
    puuid: summoner?.puuid ?? "",
    enabled: !!summoner && !!region && active,
  });
  const data = query.data;

  // Rebuilt when the answer or the language changes (`t` follows the language).
  const inputs = useMemo<ReportInputs | null>(() => {
    if (!summoner || !data) return null;
    const translator: Translator = {
      t: (key, options) => t(key, options),
      exists: isTranslationKey,
    };
    return {
      answer: data,
      playerName: textOrNumber(summoner.game_name),
      tagLine: textOrNumber(summoner.tag_line),
      year,
      split,
      translator,
    };
  }, [summoner, data, year, split, t]);
  const model = useMemo(() => (inputs ? reportModel(inputs) : null), [inputs]);

  if (!inputs || !model) {
    // A retry in flight is loading again, not still failed.
    const failed = query.isError && !query.isFetching;
    return (
      <div
        data-report={failed ? "failed" : "loading"}
        className="relative flex min-h-0 flex-1 flex-col"
      >
        <div className="flex items-center justify-between gap-3 border-b border-line px-6 py-4">
          <h2 className="truncate font-display text-lg font-bold uppercase tracking-wide">
            {t("analytics.memeReport.title")}
          </h2>
          <CloseButton onClose={closeAllModals} />
        </div>
        <div className="flex flex-1 items-center justify-center p-6">
          {failed ? (
            <RetryLine
              className="max-w-xl"
              onRetry={() => void query.refetch()}
              retrying={query.isFetching}
            />
          ) : (
            <div
              role="status"
              aria-label={t("common.loading")}
              className="size-10 animate-spin rounded-full border-2 border-brand-accent border-t-transparent"
            />
          )}
        </div>
      </div>
    );
  }
  const { figures } = model;
  const exportReport = () => {
    printDocument(buildPrintableHtml(memeReportData({ ...inputs, now: new Date() }, model)));
  };

  return (
    <div
      data-report="ready"
      className="relative flex min-h-0 flex-1 flex-col overflow-hidden print:bg-white print:text-black"
    >
      <div
        aria-hidden
        className="pointer-events-none absolute inset-0 overflow-hidden print:hidden"
      >
        <BreathingSpot
          className="-left-20 -top-20 size-96"
          colour="color-mix(in oklch, var(--brand-accent) 22%, transparent)"
          periodMs={9000}
        />
        <BreathingSpot
          className="-right-24 top-1/3 size-[28rem]"
          colour="rgb(217 70 239 / 0.16)"
          periodMs={11000}
        />
        <BreathingSpot
          className="bottom-0 left-1/3 size-80"
          colour="rgb(6 182 212 / 0.16)"
          periodMs={13000}
        />
        <div
          className="absolute inset-0"
          style={{
            backgroundImage:
              "linear-gradient(color-mix(in oklch, var(--brand-accent) 4%, transparent) 1px, transparent 1px), linear-gradient(90deg, color-mix(in oklch, var(--brand-accent) 4%, transparent) 1px, transparent 1px)",
            backgroundSize: "44px 44px",
          }}
        />
      </div>
      <div className="relative flex items-center justify-between gap-3 border-b border-line px-6 py-4">
        <div className="flex min-w-0 items-center gap-3">
          <span className="relative flex size-8 items-center justify-center">
            <Ping />
            <Sparkles aria-hidden className="relative size-5 text-brand-accent" />
          </span>
          <h2
            title={`${textOrNumber(summoner!.game_name)}#${textOrNumber(summoner!.tag_line)}`}
            className="truncate font-display text-lg font-bold uppercase tracking-wide"
          >
            {t("analytics.memeReport.title")}{" "}
            <span className="text-brand-accent" data-report-player="">
              {textOrNumber(summoner!.game_name)}#{textOrNumber(summoner!.tag_line)}
            </span>
          </h2>
        </div>
        <div className="flex items-center gap-2">
          <button
            type="button"
            data-action="export-report"
            onClick={exportReport}
            className="flex items-center gap-1 border border-brand-accent/50 px-3 py-1.5 text-xs font-bold uppercase text-brand-accent hover:bg-brand-accent/10"
          >
            <Download aria-hidden className="size-4" />
            {t("analytics.memeReport.export")}
          </button>
          <CloseButton onClose={closeAllModals} />
        </div>
      </div>
      <div className="relative min-h-0 flex-1 space-y-6 overflow-y-auto p-6">
        <motion.section
          {...block(0)}
          data-block="hero"
          className="flex flex-wrap items-center justify-between gap-6"
        >
          <div className="min-w-0">
            <span className="inline-flex items-center gap-1 border border-brand-accent/40 bg-brand-accent/10 px-2 py-0.5 text-2xs font-bold uppercase text-brand-accent">
              <Star aria-hidden className="size-3" />
              {model.season}
            </span>
            <div className="mt-2 break-words font-display text-5xl font-black uppercase leading-none">
              {textOrNumber(summoner!.game_name)}
              <span className="text-2xl text-muted-foreground">
                #{textOrNumber(summoner!.tag_line)}
              </span>
            </div>
            <p className="mt-2 text-sm text-muted-foreground">
              {t("analytics.memeReport.forensicAnalysis")}
            </p>
          </div>
          <WinRateRing winRate={figures.winRate} label={t("analytics.memeReport.winRateRing")} />
        </motion.section>

        <div className="grid gap-4 md:grid-cols-3">
          <motion.div
            {...block(1)}
            data-card="survival"
            className="border border-line bg-panel/60 p-4"
          >
            <div className="flex items-center justify-between text-xs uppercase text-muted-foreground">
              {t("analytics.memeReport.survivalLabel")}
              {figures.winRate >= 50 ? (
                <TrendingUp aria-hidden className="size-4 text-success-400" />
              ) : (
                <TrendingDown aria-hidden className="size-4 text-error-400" />
              )}
            </div>
            <div className="mt-1 text-3xl font-black">
              <CountUp value={figures.winRate} decimals={1} suffix="%" />
            </div>
            <p className="mt-1 text-xs italic text-muted-foreground" data-verdict="winRate">
              {model.winRateMeme}
            </p>
          </motion.div>
          <motion.div
            {...block(2)}
            data-card="status"
            className="border border-line bg-panel/60 p-4"
          >
            <div className="flex items-center justify-between text-xs uppercase text-muted-foreground">
              {t("analytics.memeReport.socialStatus")}
              <Trophy aria-hidden className="size-4 text-brand-accent" />
            </div>
            <div className="mt-1 text-2xl font-black" data-rank-text="">
              {model.rank.rankText}
            </div>
            <div className="text-xs text-muted-foreground">{model.rank.rankLine}</div>
            <p className="mt-1 text-xs italic" data-verdict="league">
              "{model.rank.leagueMeme}"
            </p>
          </motion.div>
          <motion.div
            {...block(3)}
            data-card="violence"
            className="border border-line bg-panel/60 p-4"
          >
            <div className="flex items-center justify-between text-xs uppercase text-muted-foreground">
              {t("analytics.memeReport.violenceLabel")}
              <Zap aria-hidden className="size-4 text-gold-400" />
            </div>
            <div className="mt-1 text-3xl font-black">
              <CountUp value={figures.avgKda} decimals={2} />
            </div>
            <p className="mt-1 text-xs italic text-muted-foreground">{model.kdaMeme}</p>
          </motion.div>
        </div>

        <motion.section {...block(4)} data-block="behavior">
          <h3 className="mb-3 flex items-center gap-2 font-display font-bold uppercase">
            <Brain aria-hidden className="size-5 text-brand-accent" />
            {t("analytics.memeReport.behaviorDiagnosis")}
          </h3>
          {model.badges.length === 0 ? (
            <div className="border border-dashed border-line p-4 text-sm text-muted-foreground">
              {t("analytics.memeReport.noTraits")}
            </div>
          ) : (
            <>
              <div className="flex flex-wrap gap-2">
                {model.badges.map((badge, index) => {
                  const Icon = BADGE_ICONS[badge.icon];
                  return (
                    <motion.div
                      key={badge.id}
                      data-badge={badge.id}
                      className={mergeClasses(
                        "group relative flex cursor-default items-center gap-2 border px-3 py-2",
                        badge.colour,
                      )}
                      initial={{ opacity: 0, scale: 0.85, y: 10 }}
                      animate={{ opacity: 1, scale: 1, y: 0 }}
                      transition={{
                        type: "spring",
                        stiffness: 260,
                        damping: 20,
                        delay: 0.4 + 0.06 * index,
                      }}
                      whileHover={{ y: -4, scale: 1.04 }}
                      whileTap={{ scale: 0.96 }}
                    >
                      <Icon aria-hidden className="size-4" />
                      <span className="text-sm font-bold">{badge.label}</span>
                      <span className="text-3xs opacity-70">
                        {t("analytics.memeReport.viewDetail")}
                      </span>
                      <div className="pointer-events-none absolute left-0 top-full z-20 mt-2 hidden w-64 border border-line bg-panel p-3 text-xs text-foreground shadow-xl group-hover:block">
                        <div className="mb-1 flex items-center gap-2 font-bold">
                          <Icon
                            aria-hidden
                            className={mergeClasses(
                              "size-4",
                              badge.isPositive ? "text-success-400" : "text-loss-400",
                            )}
                          />
                          {badge.label}
                        </div>
                        <p className="italic text-muted-foreground">"{badge.description}"</p>
                      </div>
                    </motion.div>
                  );
                })}
              </div>
              <p className="mt-2 text-2xs text-muted-foreground">
                {t("analytics.memeReport.disclaimer")}
              </p>
            </>
          )}
        </motion.section>

        <motion.section {...block(5)} data-block="recent">
          <div className="mb-3 flex items-center justify-between">
            <h3 className="flex items-center gap-2 font-display font-bold uppercase">
              <Activity aria-hidden className="size-5 text-brand-accent" />
              {t("analytics.memeReport.recentTrauma")}
            </h3>
            <span className="font-mono text-sm font-bold" data-tally="">
              <span className="text-success-400">
                {figures.winsRecent}
                {t("analytics.memeReport.winLetter")}
              </span>
              {" / "}
              <span className="text-loss-400">
                {figures.lossesRecent}
                {t("analytics.memeReport.lossLetter")}
              </span>
            </span>
          </div>
          <div className="flex h-24 items-end gap-1" onMouseLeave={() => setHoveredBar(null)}>
            {figures.lastTwenty.map((game, index) => (
              <div
                key={index}
                className="group relative flex h-full flex-1 items-end"
                onMouseEnter={() => setHoveredBar(index)}
              >
                <motion.div
                  data-bar={game.win === true ? "win" : "loss"}
                  className={mergeClasses(
                    "w-full bg-gradient-to-t transition-opacity",
                    game.win === true
                      ? "from-success-600 to-success-400"
                      : "from-loss-700 to-loss-400",
                    hoveredBar !== null && hoveredBar !== index && "opacity-40",
                  )}
                  initial={{ height: 0 }}
                  animate={{ height: `${figures.barHeights[index]}%` }}
                  transition={{ duration: 0.6, delay: 0.5 + 0.03 * index }}
                />
                <div className="pointer-events-none absolute bottom-full left-1/2 z-20 mb-2 hidden w-56 -translate-x-1/2 border border-line bg-panel p-2 text-xs shadow-xl group-hover:block">
                  <span
                    className={mergeClasses(
                      "px-1 text-3xs font-bold uppercase",
                      game.win === true
                        ? "bg-success-500/20 text-success-400"
                        : "bg-loss-500/20 text-loss-400",
                    )}
                  >
                    {game.win === true
                      ? t("analytics.memeReport.victory")
                      : t("analytics.memeReport.defeat")}
                  </span>
                  <div className="mt-1 font-bold">
                    {textOrNumber(game.champion_name)} • {textOrNumber(game.role)}
                  </div>
                  <div className="italic text-muted-foreground">"{model.gameMemes[index]}"</div>
                  <div className="font-mono">
                    KDA: {kdaText(game)} • {finite(game.cs)} CS
                  </div>
                </div>
              </div>
            ))}
          </div>
          <div
            className="mt-4 flex gap-3 border border-warning-500/30 bg-warning-500/10 p-3 text-sm"
            data-clinical=""
          >
            <AlertTriangle aria-hidden className="size-5 shrink-0 text-warning-400" />
            <p>{model.clinicalText}</p>
          </div>
        </motion.section>

        <footer className="flex items-center justify-between border-t border-line pt-4 text-2xs uppercase tracking-wider text-muted-foreground">
          <span className="flex items-center gap-2">
            <span className="size-3 bg-primary" />
            Quillmere
          </span>
          <FooterStamp />
        </footer>
      </div>
    </div>
  );
}

function FooterStamp() {
  const { t } = useTranslation();
  return <span>{t("analytics.memeReport.footerGenerated", footerStamp(new Date()))}</span>;
}
