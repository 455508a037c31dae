import { ChevronDown, ChevronUp, ChevronsUpDown, Flame } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import type { TopChampionStats } from "../../core/records/season";
import { mergeClasses } from "../../components/mergeClasses";
import { FallbackImage } from "../../static-data/FallbackImage";
import { displayRole } from "../../static-data/roles";
import type { ChampionRecord } from "../../static-data/types";
import { championIconUrl, roleIconUrl } from "../../static-data/urls";
import {
  INITIAL_TABLE_SORT,
  matchupKda,
  matchupRole,
  matchupsPlayedAs,
  nextTableSort,
  sortMatchupTable,
  tableRoleLabel,
  tableRoles,
  tableWinRateTone,
  type Matchup,
  type TableColumn,
  type TableSort,
} from "./matchups";
import { clampPercent, finite } from "../../core/records/read";
import { ViewModal } from "./ViewModal";
import { fixedOrDash } from "../../components/figures";

const TABLE_TONES = {
  strong: "text-success-400",
  good: "text-success-300",
  muted: "text-muted-foreground",
  bad: "text-error-400",
} as const;

interface MasteryGridProps {
  champions: TopChampionStats[];
  matchups: Matchup[];
  version: string;
  byId: (id: number) => ChampionRecord | undefined;
  byName: (name: string) => ChampionRecord | undefined;
}

export function MasteryGrid({ champions, matchups, version, byId, byName }: MasteryGridProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState<{
    champion: TopChampionStats;
    record: ChampionRecord | undefined;
  } | null>(null);
  return (
    <section data-section="mastery" className="border border-line bg-panel/60 p-5">
      <h2 className="font-display text-lg font-bold uppercase tracking-wide">
        {t("analytics.mastery.title")}
      </h2>
      <p className="mb-4 text-xs text-muted-foreground">{t("analytics.mastery.subtitle")}</p>
      <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">
        {champions.slice(0, 6).map((champion, index) => {
          const record = byId(finite(champion.champion_id));
          const winRate = finite(champion.win_rate);
          return (
            <button
              key={index}
              type="button"
              data-mastery-card={record?.id ?? ""}
              onClick={() => setOpen({ champion, record })}
              className="border border-line bg-background/40 p-4 text-left transition-colors hover:border-brand-accent/50"
            >
              <div className="flex items-start justify-between gap-3">
                <div className="flex items-center gap-3">
                  <div className="relative">
                    <FallbackImage
                      src={championIconUrl(record?.id ?? "Aatrox", version)}
                      alt=""
                      className="size-12"
                    />
                    <span className="absolute -left-1 -top-1 bg-brand-accent px-1 text-3xs font-bold text-black">
                      #{index + 1}
                    </span>
                  </div>
                  <div>
                    <div className="font-bold">{record?.name ?? t("common.champion")}</div>
                    <div className="text-xs text-muted-foreground">
                      {finite(champion.games_played)}{" "}
                      {t("analytics.mastery.matches", { count: finite(champion.games_played) })}
                    </div>
                    {finite(champion.win_streak) > 1 && (
                      <div className="flex items-center gap-1 text-xs text-ember-400">
                        <Flame aria-hidden className="size-3" />
                        {finite(champion.win_streak)} {t("analytics.mastery.streak")}
                      </div>
                    )}
                  </div>
                </div>
                <div className="text-right">
                  <div
                    className={mergeClasses(
                      "text-xl font-bold",
                      winRate >= 55 ? "text-success-400" : "text-white",
                    )}
                  >
                    {winRate.toFixed(1)}%
                  </div>
                  <div className="text-3xs uppercase text-muted-foreground">
                    {t("analytics.mastery.winRate")}
                  </div>
                </div>
              </div>
              <div className="mt-3 grid grid-cols-3 gap-2 text-center text-sm">
                <div>
                  <div className="font-mono">{finite(champion.kda).toFixed(2)}</div>
                  <div className="text-3xs uppercase text-muted-foreground">
                    {t("analytics.mastery.kda")}
                  </div>
                </div>
                <div>
                  <div className="font-mono">{finite(champion.cs).toFixed(2)}</div>
                  <div className="text-3xs uppercase text-muted-foreground">
                    {t("analytics.mastery.cs")}
                  </div>
                </div>
                <div>
                  <div className="font-mono">{(finite(champion.damage) / 1000).toFixed(1)}k</div>
                  <div className="text-3xs uppercase text-muted-foreground">
                    {t("analytics.mastery.dmg")}
                  </div>
                </div>
              </div>
              <div className="mt-3">
                <div className="flex justify-between text-3xs uppercase text-muted-foreground">
                  <span>{t("analytics.mastery.pickRate")}</span>
                  <span>{finite(champion.play_rate).toFixed(1)}%</span>
                </div>
                <div className="mt-1 h-1 bg-white/5">
                  <div
                    className="h-full bg-brand-accent"
                    style={{ width: `${clampPercent(champion.play_rate)}%` }}
                  />
                </div>
              </div>
            </button>
          );
        })}
      </div>
      {open && (
        <ViewModal name="mastery" onClose={() => setOpen(null)}>
          <div className="flex items-center gap-4 border-b border-line p-5 pr-12">
            <FallbackImage
              src={championIconUrl(open.record?.id ?? "Aatrox", version)}
              alt=""
              className="size-14"
            />
            <div>
              <h3 className="font-display text-xl font-bold uppercase">
                {t("analytics.mastery.matchupsTitle", {
                  name: open.record?.name ?? t("common.champion"),
                })}
              </h3>
              <p className="text-xs text-muted-foreground">
                {t("analytics.mastery.matchupsSubtitle")}
              </p>
              <p className="text-xs text-brand-accent">
                {t("analytics.gamesAnalyzed", { count: finite(open.champion.games_played) })}
              </p>
            </div>
          </div>
          <div className="min-h-0 flex-1 overflow-y-auto p-5">
            <MatchupTable
              rows={matchupsPlayedAs(matchups, open.record)}
              version={version}
              byName={byName}
            />
          </div>
        </ViewModal>
      )}
    </section>
  );
}

function SortIcon({ sort, column }: { sort: TableSort; column: TableColumn }) {
  if (sort.column !== column) return <ChevronsUpDown aria-hidden className="size-3 opacity-30" />;
  return sort.direction === "desc" ? (
    <ChevronDown aria-hidden className="size-3" />
  ) : (
    <ChevronUp aria-hidden className="size-3" />
  );
}

function MatchupTable({
  rows,
  version,
  byName,
}: {
  rows: Matchup[];
  version: string;
  byName: (name: string) => ChampionRecord | undefined;
}) {
  const { t } = useTranslation();
  const [role, setRole] = useState("ALL");
  const [sort, setSort] = useState<TableSort>(INITIAL_TABLE_SORT);
  const roles = useMemo(() => tableRoles(rows), [rows]);
  const shown = useMemo(() => sortMatchupTable(rows, role, sort), [rows, role, sort]);
  return (
    <div data-matchup-table="">
      <div className="mb-3 flex flex-wrap items-center gap-2 text-xs">
        <span className="text-muted-foreground">
          {t("analytics.mastery.matchupTable.filterByRole")}
        </span>
        {roles.map((option) => (
          <button
            key={option}
            type="button"
            data-table-role={option}
            aria-pressed={option === role}
            onClick={() => setRole(option)}
            className={mergeClasses(
              "flex items-center gap-1 border px-2 py-1 font-bold",
              option === role
                ? "border-brand-accent text-brand-accent"
                : "border-line text-muted-foreground",
            )}
          >
            {option !== "ALL" && roleIconUrl(option) !== "" && (
              <img alt="" src={roleIconUrl(option)} className="size-3.5" />
            )}
            {option === "ALL" ? t("analytics.mastery.matchupTable.all") : tableRoleLabel(option)}
          </button>
        ))}
      </div>
      <table className="w-full text-sm">
        <thead className="text-left text-3xs uppercase text-muted-foreground">
          <tr>
            <th className="p-2">{t("analytics.mastery.matchupTable.opponent")}</th>
            <th className="p-2">{t("analytics.mastery.matchupTable.role")}</th>
            <th className="p-2">
              <button
                type="button"
                data-sort="games"
                className="flex items-center gap-1 uppercase"
                onClick={() => setSort((current) => nextTableSort(current, "games"))}
              >
                {t("analytics.mastery.matchupTable.games")}
                <SortIcon sort={sort} column="games" />
              </button>
            </th>
            <th className="p-2">
              <button
                type="button"
                data-sort="winRate"
                className="flex items-center gap-1 uppercase"
                onClick={() => setSort((current) => nextTableSort(current, "winRate"))}
              >
                {t("analytics.mastery.matchupTable.winRate")}
                <SortIcon sort={sort} column="winRate" />
              </button>
            </th>
            <th className="p-2">{t("analytics.mastery.matchupTable.avgKda")}</th>
          </tr>
        </thead>
        <tbody>
          {shown.length === 0 ? (
            <tr>
              <td colSpan={5} className="p-4 text-center text-muted-foreground">
                {t("analytics.mastery.matchupTable.noMatchups")}
              </td>
            </tr>
          ) : (
            shown.map((row, index) => {
              const rowRole = matchupRole(row);
              return (
                <tr key={index} data-matchup-row={row.name} className="border-t border-line">
                  <td className="p-2">
                    <span className="flex items-center gap-2">
                      <FallbackImage
                        src={championIconUrl(byName(row.name)?.id ?? "Aatrox", version)}
                        alt=""
                        className="size-7"
                      />
                      {row.name}
                    </span>
                  </td>
                  <td className="p-2">
                    <span className="flex items-center gap-1 text-xs">
                      {roleIconUrl(rowRole) !== "" && (
                        <img alt="" src={roleIconUrl(rowRole)} className="size-4" />
                      )}
                      {displayRole(rowRole)}
                    </span>
                  </td>
                  <td className="p-2 font-mono" data-cell="games">
                    {row.total}
                  </td>
                  <td
                    className={mergeClasses(
                      "p-2 font-mono",
                      TABLE_TONES[tableWinRateTone(row.win_rate)],
                    )}
                    data-cell="winRate"
                  >
                    {fixedOrDash(row.win_rate, 1, "%")}
                  </td>
                  <td className="p-2">
                    <div className="font-mono text-xs">
                      {fixedOrDash(row.avg_kills, 1)} / {fixedOrDash(row.avg_deaths, 1)} /{" "}
                      {fixedOrDash(row.avg_assists, 1)}
                    </div>
                    <div className="text-3xs text-muted-foreground">
                      {fixedOrDash(matchupKda(row), 2)}{" "}
                      {t("analytics.mastery.matchupTable.kdaSuffix")}
                    </div>
                  </td>
                </tr>
              );
            })
          )}
        </tbody>
      </table>
    </div>
  );
}
