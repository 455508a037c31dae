import { motion } from "framer-motion";
import { AlertTriangle, Flame, Swords, Target, Trophy, User, type LucideIcon } from "lucide-react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../components/mergeClasses";
import type { InsightIcon, TacticalInsight } from "./tactical";

const ICONS: Readonly<Record<InsightIcon, LucideIcon>> = {
  warning: AlertTriangle,
  swords: Swords,
  user: User,
  target: Target,
  flame: Flame,
  trophy: Trophy,
};

const TYPE_CLASSES = {
  positive: "border-success-500/30 bg-success-500/10 text-success-400",
  warning: "border-warning-500/30 bg-warning-500/10 text-warning-400",
  negative: "border-error-500/30 bg-error-500/10 text-error-400",
} as const;

export function TacticalList({ insights }: { insights: TacticalInsight[] }) {
  const { t } = useTranslation();
  return (
    <section data-section="tactical" className="border border-line bg-panel/60 p-5">
      <h2 className="mb-3 font-display text-lg font-bold uppercase tracking-wide">
        {t("analytics.tactical.title")}
      </h2>
      {insights.length === 0 ? (
        <p className="text-sm text-muted-foreground">{t("analytics.tactical.processing")}</p>
      ) : (
        <ul className="max-h-[500px] space-y-2 overflow-y-auto">
          {insights.map((insight, index) => {
            const Icon = ICONS[insight.icon];
            return (
              <motion.li
                key={insight.id}
                data-insight={insight.id}
                initial={{ opacity: 0, x: 24 }}
                animate={{ opacity: 1, x: 0 }}
                transition={{ delay: index * 0.1 }}
                className={mergeClasses("flex gap-3 border p-3", TYPE_CLASSES[insight.type])}
              >
                <Icon aria-hidden className="mt-0.5 size-5 shrink-0" />
                <div>
                  <div className="text-sm font-bold">{insight.title}</div>
                  <p className="text-xs text-foreground/80">{insight.description}</p>
                </div>
              </motion.li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
