import { useEffect } from "react";
import { CalendarDays } from "lucide-react";
import { useTranslation } from "react-i18next";
import {
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
} from "../components/Select";
import { appStore } from "../stores/appStore";

// Taken once, when the page loads.
const CURRENT_YEAR = new Date().getFullYear();
const YEARS = [0, CURRENT_YEAR, CURRENT_YEAR - 1];
const SPLITS = [0, 1, 2, 3];

// Split 0 ("the split running today") only makes sense for the current year.
const offersCurrentSplit = (year: number) => year === 0 || year === CURRENT_YEAR;

const LABEL = "text-3xs font-black tracking-wider text-muted-foreground uppercase";
const TRIGGER = "h-8 w-full min-w-0 gap-1 border-line bg-panel px-2 text-2xs font-bold";

export function SeasonSplitSelector({ collapsed }: { collapsed: boolean }) {
  const { t } = useTranslation();
  const year = appStore((state) => state.selectedYear);
  const split = appStore((state) => state.selectedSplit);
  const setSelectedSplit = appStore((state) => state.setSelectedSplit);

  // A saved selection of a past year with the current split (a new year began since it was
  // saved) falls back to split 1.
  useEffect(() => {
    if (!offersCurrentSplit(year) && split === 0) setSelectedSplit(year, 1);
  }, [year, split, setSelectedSplit]);

  const label = t("layout.splitSelector.label");
  if (collapsed) {
    return (
      <div className="flex justify-center border-b border-line py-3">
        <div
          title={label}
          data-testid="season-tile"
          className="flex size-10 items-center justify-center border border-line bg-panel text-primary"
        >
          <CalendarDays aria-hidden className="size-4" />
        </div>
      </div>
    );
  }

  const chooseYear = (value: string) => {
    const nextYear = Number(value);
    setSelectedSplit(nextYear, !offersCurrentSplit(nextYear) && split === 0 ? 1 : split);
  };

  return (
    <div className="flex flex-col gap-2 border-b border-line px-3 py-3">
      <div className="flex items-center gap-1.5">
        <CalendarDays aria-hidden className="size-3.5 text-brand-accent" />
        <span className={LABEL}>{label}</span>
      </div>
      <div className="grid grid-cols-2 gap-2">
        <Select value={String(year)} onValueChange={chooseYear}>
          <SelectTrigger size="sm" className={TRIGGER} aria-label={t("layout.splitSelector.year")}>
            <SelectValue placeholder={t("layout.splitSelector.year")} />
          </SelectTrigger>
          <SelectContent position="popper">
            {YEARS.map((option) => (
              <SelectItem key={option} value={String(option)} className="text-2xs font-bold">
                {option === 0 ? `${t("common.auto")} (${CURRENT_YEAR})` : String(option)}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        <Select
          value={String(split)}
          onValueChange={(value) => setSelectedSplit(year, Number(value))}
        >
          <SelectTrigger size="sm" className={TRIGGER} aria-label={t("layout.splitSelector.split")}>
            <SelectValue placeholder={t("layout.splitSelector.split")} />
          </SelectTrigger>
          <SelectContent position="popper">
            {SPLITS.map((option) => (
              <SelectItem
                key={option}
                value={String(option)}
                disabled={option === 0 && !offersCurrentSplit(year)}
                className="text-2xs font-bold"
              >
                {option === 0
                  ? t("layout.splitSelector.splitActual")
                  : t("layout.splitSelector.splitN", { n: option })}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>
    </div>
  );
}
