import { useRef, useState } from "react";
import { AnimatePresence, motion } from "framer-motion";
import {
  ArrowRight,
  Languages,
  LogOut,
  Shield,
  Swords,
  Target,
  Zap,
  type LucideIcon,
} from "lucide-react";
import { useTranslation } from "react-i18next";
import { currentWindow, dragRegionAttribute } from "../../core/bridge";
import { Label } from "../../components/Label";
import { appStore, type RecentAccount } from "../../stores/appStore";
import { defaultRegion } from "../../stores/regions";
import { uiStore, type Language } from "../../stores/uiStore";
import { useSummoner } from "../../queries/useSummoner";
import { profileIconUrl } from "../../static-data/urls";
import { RegionSelect } from "./RegionSelect";
import { SearchInput } from "./SearchInput";
import { checkRiotId } from "./riotId";
import { applyOpacity, useSteppedLoop } from "../../components/motion/steppedLoop";

const EASE_OUT = [0.16, 1, 0.3, 1] as const;
const LABEL = "text-xs font-black uppercase tracking-[0.2em] text-fg-muted";

// Covers the whole main window while no account is chosen. The form's region and error text
// outlive the screen (they belong to this always-mounted component); the field's text does not.
export function OnboardingScreen() {
  const { summonerData, searchMutation } = useSummoner();
  const [region, setRegion] = useState(defaultRegion);
  const [error, setError] = useState<string | null>(null);

  return (
    <AnimatePresence>
      {summonerData === null ? (
        <motion.div
          key="onboarding"
          data-testid="onboarding"
          {...{ [dragRegionAttribute]: "" }}
          className="fixed inset-0 z-[200] flex items-center justify-center overflow-y-auto bg-canvas/95 backdrop-blur-md"
          initial={{ opacity: 0 }}
          animate={{ opacity: 1 }}
          exit={{ opacity: 0, scale: 1.1 }}
          transition={{ duration: 0.4 }}
        >
          <Backdrop />
          <CornerControls />
          <OnboardingContent
            region={region}
            onRegionChange={setRegion}
            error={error}
            onError={setError}
            searching={searchMutation.isPending}
            onSearch={(gameName, tagLine) => searchMutation.mutate({ region, gameName, tagLine })}
          />
        </motion.div>
      ) : null}
    </AnimatePresence>
  );
}

// At a fifth of its strength the glow's pulse changes its brightest pixel by little more than
// one colour level in a tenth of a second: stepping it that often looks continuous.
const PULSE_STEP_MS = 100;

function Backdrop() {
  const glow = useRef<HTMLDivElement>(null);
  useSteppedLoop(glow, {
    frames: { opacity: [0.6, 1, 0.6] },
    periodMs: 4000,
    stepMs: PULSE_STEP_MS,
    curve: "sine",
    apply: applyOpacity,
  });
  return (
    <div aria-hidden className="pointer-events-none absolute inset-0 opacity-20">
      <div
        ref={glow}
        className="absolute inset-0"
        style={{
          background: "radial-gradient(circle at center, var(--brand-accent) 0%, transparent 55%)",
        }}
      />
      <div
        className="absolute inset-0"
        style={{
          backgroundImage:
            "linear-gradient(to right, var(--line) 1px, transparent 1px), linear-gradient(to bottom, var(--line) 1px, transparent 1px)",
          backgroundSize: "40px 40px",
          maskImage: "radial-gradient(ellipse at center, black 30%, transparent 75%)",
          WebkitMaskImage: "radial-gradient(ellipse at center, black 30%, transparent 75%)",
        }}
      />
    </div>
  );
}

function CornerControls() {
  const { t } = useTranslation();
  const language = uiStore((state) => state.language);
  const setLanguage = uiStore((state) => state.setLanguage);
  const languages: Language[] = ["es", "en"];
  return (
    <motion.div
      className="absolute right-6 top-6 z-10 flex items-center gap-6 md:right-12 md:top-12"
      initial={{ opacity: 0, y: -20 }}
      animate={{ opacity: 1, y: 0 }}
      transition={{ delay: 0.8 }}
    >
      <div className="flex items-center gap-2">
        <Languages aria-hidden className="size-4 text-primary/50" />
        {languages.map((code) => {
          const active = language === code;
          return (
            <button
              key={code}
              type="button"
              aria-pressed={active}
              onClick={() => setLanguage(code)}
              className={
                "relative px-2 py-1 text-3xs font-black uppercase " +
                (active ? "bg-primary/10 text-primary" : "text-fg-muted hover:text-foreground")
              }
            >
              {code}
              {active ? (
                <motion.span
                  layoutId="onboarding-language-underline"
                  className="absolute inset-x-0 -bottom-0.5 h-0.5 bg-primary"
                  transition={{ type: "spring", bounce: 0, duration: 0.4 }}
                />
              ) : null}
            </button>
          );
        })}
      </div>
      <button
        type="button"
        onClick={() => void currentWindow.close().catch(() => undefined)}
        className="group flex items-center gap-2 text-xs font-bold uppercase text-fg-muted transition-colors hover:text-destructive"
      >
        <LogOut aria-hidden className="size-4 transition-transform group-hover:rotate-12" />
        {t("onboarding.exit")}
      </button>
    </motion.div>
  );
}

interface ContentProps {
  region: string;
  onRegionChange: (region: string) => void;
  error: string | null;
  onError: (error: string | null) => void;
  searching: boolean;
  onSearch: (gameName: string, tagLine: string) => void;
}

function OnboardingContent({
  region,
  onRegionChange,
  error,
  onError,
  searching,
  onSearch,
}: ContentProps) {
  const { t } = useTranslation();
  const search = (text: string) => {
    const checked = checkRiotId(text);
    if (!checked.ok) {
      onError(t(checked.errorKey));
      return;
    }
    onError(null);
    onSearch(checked.gameName, checked.tagLine);
  };

  return (
    <motion.div
      className="relative z-10 grid w-full max-w-[900px] grid-cols-1 items-center gap-12 px-6 py-12 md:grid-cols-2"
      initial={{ opacity: 0, y: 40, scale: 0.95 }}
      animate={{ opacity: 1, y: 0, scale: 1 }}
      transition={{ duration: 0.6, ease: EASE_OUT }}
    >
      <Introduction />
      <motion.div
        className="relative overflow-hidden border border-line bg-panel p-8 shadow-lg"
        initial={{ opacity: 0, x: 20 }}
        animate={{ opacity: 1, x: 0 }}
        transition={{ delay: 0.5, duration: 0.6, ease: EASE_OUT }}
      >
        {searching ? (
          <motion.div
            aria-hidden
            className="pointer-events-none absolute inset-x-0 h-px bg-brand-accent shadow-[0_0_8px_var(--brand-accent)]"
            initial={{ top: "0%" }}
            animate={{ top: "100%" }}
            transition={{ duration: 1.5, repeat: Infinity, ease: "linear" }}
          />
        ) : null}
        <div className="grid grid-cols-[100px_1fr] gap-4">
          <div className="flex flex-col gap-2">
            <Label htmlFor="onboarding-region" className={LABEL}>
              {t("onboarding.region")}
            </Label>
            <RegionSelect id="onboarding-region" value={region} onChange={onRegionChange} />
          </div>
          <div className="flex flex-col gap-2">
            <Label htmlFor="onboarding-riot-id" className={LABEL}>
              {t("onboarding.riotId")}
            </Label>
            <SearchInput
              id="onboarding-riot-id"
              placeholder={t("onboarding.placeholder")}
              onSearch={search}
              disabled={searching}
              error={error}
              onChange={() => onError(null)}
            />
          </div>
        </div>
        <RecentAccounts />
        {searching ? (
          <div className="mt-6 flex items-center gap-3 text-sm text-primary" role="status">
            <span className="size-4 animate-spin border-2 border-primary border-t-transparent" />
            {t("onboarding.searching")}
          </div>
        ) : null}
      </motion.div>
    </motion.div>
  );
}

const FEATURES: { icon: LucideIcon; text: string; colour: string }[] = [
  { icon: Zap, text: " Real-time", colour: "text-primary" },
  { icon: Shield, text: " Secure", colour: "text-brand-accent" },
  { icon: Target, text: " Precise", colour: "text-success" },
];

function Introduction() {
  const { t } = useTranslation();
  const slide = (delay: number) => ({
    initial: { opacity: 0, x: -20 },
    animate: { opacity: 1, x: 0 },
    transition: { delay, duration: 0.5, ease: EASE_OUT },
  });
  return (
    <div className="flex flex-col gap-6">
      <motion.div
        {...slide(0.2)}
        className="flex size-16 items-center justify-center border-2 border-primary/40 bg-primary/10"
      >
        <Swords aria-hidden className="size-8 text-primary" />
      </motion.div>
      <motion.h1
        {...slide(0.3)}
        className="text-5xl font-black uppercase leading-none tracking-tight text-white md:text-6xl"
      >
        Quill<span className="italic text-primary">mere</span>
      </motion.h1>
      <motion.p {...slide(0.4)} className="max-w-sm text-lg text-muted-foreground">
        {t("onboarding.description")}
      </motion.p>
      <motion.div
        className="flex flex-wrap gap-2"
        initial={{ opacity: 0 }}
        animate={{ opacity: 1 }}
        transition={{ delay: 0.6 }}
      >
        {FEATURES.map(({ icon: Icon, text, colour }) => (
          <span
            key={text}
            className="flex items-center gap-1 whitespace-pre border border-line bg-panel/60 px-2 py-1 text-3xs font-bold uppercase tracking-wider text-muted-foreground"
          >
            <Icon aria-hidden className={`size-3 ${colour}`} />
            {text}
          </span>
        ))}
      </motion.div>
    </div>
  );
}

function RecentAccounts() {
  const { t } = useTranslation();
  const recentAccounts = appStore((state) => state.recentAccounts);
  const version = appStore((state) => state.dataDragonVersion);
  const setSummoner = appStore((state) => state.setSummoner);
  if (recentAccounts.length === 0) return null;
  return (
    <div className="mt-8 flex flex-col gap-3" data-testid="recent-accounts">
      <span className={LABEL}>{t("onboarding.recentAccounts")}</span>
      <div className="flex flex-col gap-2">
        {recentAccounts.map((account) => (
          <RecentAccountButton
            key={account.data.puuid}
            account={account}
            version={version}
            onChoose={() => setSummoner(account.data, account.region)}
          />
        ))}
      </div>
    </div>
  );
}

function RecentAccountButton({
  account,
  version,
  onChoose,
}: {
  account: RecentAccount;
  version: string;
  onChoose: () => void;
}) {
  const { data, region } = account;
  return (
    <button
      type="button"
      onClick={onChoose}
      className="group flex items-center gap-3 border border-line bg-surface/60 p-2 text-left transition-all hover:translate-x-1 hover:border-primary"
    >
      <img
        src={profileIconUrl(data.profile_icon_id, version)}
        alt=""
        className="size-8 grayscale transition-all group-hover:grayscale-0"
      />
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-sm">
          <span className="font-bold text-white">{String(data.game_name ?? "")}</span>
          <span className="text-fg-muted">#{String(data.tag_line ?? "")}</span>
        </span>
        <span className="text-3xs font-bold uppercase text-fg-muted">{region}</span>
      </span>
      <ArrowRight
        aria-hidden
        className="size-4 text-primary opacity-0 transition-opacity group-hover:opacity-100"
      />
    </button>
  );
}
