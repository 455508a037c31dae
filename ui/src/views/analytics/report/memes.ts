// The joke report's rules: behaviour badges, the tier and win-rate verdicts and a title per
// match. Texts are resolved with the translator passed in; callers recompute them when the
// language changes.
import type { MatchSummary } from "../../../core/records/matches";
import type { RankedSummary } from "../../../core/records/season";
import { averagePositive } from "../charts/indices";
import { finite } from "../../../core/records/read";
import type { TranslationKey, Translate } from "../../../i18n/keys";
import type { es } from "../../../i18n/es";

export interface Translator {
  t: Translate;
  /** Whether a key built from the backend's names is one of the trees' keys. */
  exists: (key: string) => key is TranslationKey;
}

export type BadgeIcon =
  | "eye"
  | "eyeOff"
  | "coins"
  | "ghost"
  | "skull"
  | "zap"
  | "flame"
  | "coffee"
  | "swords"
  | "target"
  | "fastForward";

export interface BehaviorBadge {
  id: string;
  label: string;
  description: string;
  icon: BadgeIcon;
  // Text, border and background classes of one hue.
  colour: string;
  isPositive: boolean;
}

type Badges = (typeof es)["memes"]["badges"];

interface BadgeRule {
  id: string;
  key: { [Kind in keyof Badges]: `${Kind}.${keyof Badges[Kind] & string}` }[keyof Badges];
  icon: BadgeIcon;
  colour: string;
  isPositive: boolean;
}

// Class lists written out so the style framework finds them.
const RULES = {
  visionPro: {
    id: "vision-pro",
    key: "vision.pro",
    icon: "eye",
    colour: "text-info-400 border-info-400/30 bg-info-400/10",
    isPositive: true,
  },
  visionBad: {
    id: "vision-bad",
    key: "vision.bad",
    icon: "eyeOff",
    colour: "text-ash-400 border-ash-400/30 bg-ash-400/10",
    isPositive: false,
  },
  farmPro: {
    id: "farm-pro",
    key: "farm.pro",
    icon: "coins",
    colour: "text-warning-400 border-warning-400/30 bg-warning-400/10",
    isPositive: true,
  },
  farmBad: {
    id: "farm-bad",
    key: "farm.bad",
    icon: "ghost",
    colour: "text-ember-400 border-ember-400/30 bg-ember-400/10",
    isPositive: false,
  },
  deathHigh: {
    id: "death-high",
    key: "death.high",
    icon: "skull",
    colour: "text-error-400 border-error-400/30 bg-error-400/10",
    isPositive: false,
  },
  kdaPro: {
    id: "kda-pro",
    key: "kda.pro",
    icon: "zap",
    colour: "text-success-400 border-success-400/30 bg-success-400/10",
    isPositive: true,
  },
  streakWin: {
    id: "streak-win",
    key: "streak.win",
    icon: "flame",
    colour: "text-gold-400 border-gold-400/30 bg-gold-400/10",
    isPositive: true,
  },
  streakLoss: {
    id: "streak-loss",
    key: "streak.loss",
    icon: "coffee",
    colour: "text-dusk-400 border-dusk-400/30 bg-dusk-400/10",
    isPositive: false,
  },
  damageHigh: {
    id: "damage-high",
    key: "damage.high",
    icon: "swords",
    colour: "text-loss-400 border-loss-400/30 bg-loss-400/10",
    isPositive: true,
  },
  objPro: {
    id: "obj-pro",
    key: "objectives.pro",
    icon: "target",
    colour: "text-brand-accent border-brand-accent/35 bg-brand-accent/12",
    isPositive: true,
  },
  objBad: {
    id: "obj-bad",
    key: "objectives.bad",
    icon: "fastForward",
    colour: "text-muted-foreground border-border/40 bg-muted/30",
    isPositive: false,
  },
} satisfies Record<string, BadgeRule>;

type GameLike = Partial<MatchSummary>;

export function computeBehaviorBadges(
  games: readonly GameLike[] | null | undefined,
  summary: Partial<RankedSummary> | null | undefined,
  translate: Translate,
): BehaviorBadge[] {
  if (!Array.isArray(games) || games.length === 0 || !summary) return [];
  const list = games.filter((game) => game && typeof game === "object");
  const fired: BadgeRule[] = [];
  const pick = (...rows: [boolean, BadgeRule][]) => {
    const row = rows.find(([condition]) => condition);
    if (row) fired.push(row[1]);
  };
  const vision = finite(summary.avg_vision_efficiency);
  const farm = finite(summary.avg_cs_per_min);
  const objectives = finite(summary.avg_objective_participation);
  const deathMean = averagePositive(list.map((game) => finite(game.deaths)));
  const firstFive = list.slice(0, 5);
  const wins = firstFive.filter((game) => game.win === true).length;

  pick([vision > 70, RULES.visionPro], [vision < 30, RULES.visionBad]);
  pick([farm > 8, RULES.farmPro], [farm < 5, RULES.farmBad]);
  pick([deathMean > 8, RULES.deathHigh], [finite(summary.avg_kda) > 4.5, RULES.kdaPro]);
  pick([wins >= 4, RULES.streakWin], [wins <= 1 && firstFive.length >= 4, RULES.streakLoss]);
  pick([finite(summary.benchmarks?.pressure) > 80, RULES.damageHigh]);
  pick([objectives > 70, RULES.objPro], [objectives < 30, RULES.objBad]);

  return fired.map((rule) => ({
    id: rule.id,
    label: translate(`memes.badges.${rule.key}.label`),
    description: translate(`memes.badges.${rule.key}.description`),
    icon: rule.icon,
    colour: rule.colour,
    isPositive: rule.isPositive,
  }));
}

// Tier and division come from the backend: only known names ever become part of a key.
const TIERS = new Set([
  "IRON",
  "BRONZE",
  "SILVER",
  "GOLD",
  "PLATINUM",
  "EMERALD",
  "DIAMOND",
  "MASTER",
  "GRANDMASTER",
  "CHALLENGER",
]);
const APEX_TIERS = new Set(["MASTER", "GRANDMASTER", "CHALLENGER"]);
const DIVISIONS = new Set(["I", "II", "III", "IV"]);

export function tierMeme(tier: unknown, division: unknown, { t, exists }: Translator): string {
  if (typeof tier !== "string" || typeof division !== "string" || tier === "" || division === "")
    return t("memes.tiers.default");
  const upperTier = tier.toUpperCase();
  const upperDivision = division.toUpperCase();
  if (TIERS.has(upperTier) && DIVISIONS.has(upperDivision)) {
    const key = `memes.tiers.${upperTier}.${upperDivision}`;
    if (exists(key)) return t(key);
  }
  if (APEX_TIERS.has(upperTier)) {
    const key = `memes.tiers.${upperTier}.I`;
    return exists(key) ? t(key) : t("memes.tiers.elite");
  }
  return t("memes.tiers.limbo");
}

export function winRateMeme(winRate: unknown, translate: Translate): string {
  const rate = finite(winRate);
  const band =
    rate < 45
      ? "veryBad"
      : rate < 47
        ? "bad"
        : rate < 49
          ? "coinflip"
          : rate < 51
            ? "neutral"
            : rate < 53
              ? "good"
              : rate < 55
                ? "pro"
                : "smurf";
  return translate(`memes.winrate.${band}`);
}

export function matchMemeKey(game: GameLike): TranslationKey {
  const kills = finite(game.kills);
  const deaths = finite(game.deaths);
  const assists = finite(game.assists);
  const kda = (kills + assists) / (deaths || 1);
  const minutes = finite(game.duration) / 60 || 1;
  const csPerMin = finite(game.cs) / minutes;
  const vision = finite(game.vision_score);
  const role = game.role == null ? "" : String(game.role).toUpperCase();
  const is = (name: string) => role === name;
  if (game.win === true) {
    const rows: [boolean, keyof (typeof es)["memes"]["match"]["win"]][] = [
      [is("JUNGLE") && assists > 10, "jungleAssists"],
      [is("UTILITY") && kda > 8, "supportMVP"],
      [is("TOP") && deaths === 0, "topImmortal"],
      [is("MIDDLE") && kda > 5, "midHero"],
      [is("BOTTOM") && csPerMin > 8, "adcFarmer"],
      [kda >= 10 && !is("JUNGLE"), "smurfVantrel"],
      [kills >= 15 && (is("BOTTOM") || is("MIDDLE") || is("TOP")), "butcher"],
      [csPerMin > 9 && !is("UTILITY"), "farmBot"],
      [assists > 20 && is("UTILITY"), "motherOrsolva"],
      [vision > 40 && !is("TOP") && !is("MIDDLE"), "eyeOfSauron"],
      [kda >= 5 && !is("JUNGLE"), "reliableCarry"],
      [deaths > 10, "stubbornWin"],
      [kda < 1.2 && !is("JUNGLE"), "luxuryBackpack"],
    ];
    return `memes.match.win.${rows.find(([condition]) => condition)?.[1] ?? "miracle"}`;
  }
  const rows: [boolean, keyof (typeof es)["memes"]["match"]["loss"]][] = [
    [is("JUNGLE") && deaths > 8, "jungleDiff"],
    [is("UTILITY") && deaths > 10, "proDonor"],
    [is("TOP") && deaths > 8, "despairIsland"],
    [is("MIDDLE") && kda < 1, "tourist"],
    [is("BOTTOM") && kills < 2, "waterPistol"],
    [kda > 5 && !is("JUNGLE"), "eloPrison"],
    [deaths > 12, "terrorist"],
    [kills === 0 && assists < 3, "pacifist"],
    [finite(game.duration) < 1000, "ff15"],
    [vision < 7 && !is("TOP") && !is("MIDDLE"), "lowVision"],
    [csPerMin < 4 && !is("UTILITY"), "csHunger"],
    [deaths > kills + assists && !is("JUNGLE"), "serialDonor"],
  ];
  return `memes.match.loss.${rows.find(([condition]) => condition)?.[1] ?? "jungleFault"}`;
}

export function matchMeme(game: GameLike, translate: Translate): string {
  return translate(matchMemeKey(game));
}
