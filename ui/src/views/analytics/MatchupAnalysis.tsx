import { Search, Shield, Skull, Swords } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../components/mergeClasses";
import { FallbackImage } from "../../static-data/FallbackImage";
import { roleLabel } from "../../static-data/roles";
import type { ChampionRecord } from "../../static-data/types";
import { championIconUrl, roleIconUrl } from "../../static-data/urls";
import {
  roleModalMatchups,
  searchRoleMatchups,
  sortedRoleKeys,
  tableWinRateTone,
  type Matchup,
  type RoleMatchups,
  type RoleModalSort,
} from "./matchups";
import { ViewModal } from "./ViewModal";
import { fixedOrDash } from "../../components/figures";

const TABLE_TONES = {
  strong: "text-success-400",
  good: "text-success-300",
  muted: "text-muted-foreground",
  bad: "text-error-400",
} as const;

interface MatchupAnalysisProps {
  byRole: Map<string, RoleMatchups>;
  merged: Matchup[];
  version: string;
  byName: (name: string) => ChampionRecord | undefined;
  totalGames: number;
}

function MatchupCard({
  matchup,
  version,
  byName,
  tone,
}: {
  matchup: Matchup;
  version: string;
  byName: (name: string) => ChampionRecord | undefined;
  tone: string;
}) {
  const { t } = useTranslation();
  return (
    <div
      data-matchup-card={matchup.name}
      className="flex items-center gap-3 border border-line bg-background/40 p-2"
    >
      <FallbackImage
        src={championIconUrl(byName(matchup.name)?.id ?? "Aatrox", version)}
        alt=""
        className="size-9"
      />
      <div className="min-w-0 flex-1">
        <div className="truncate text-sm font-bold">{matchup.name}</div>
        <div className="font-mono text-2xs text-muted-foreground">
          {fixedOrDash(matchup.avg_kills, 1)}/{fixedOrDash(matchup.avg_deaths, 1)}/
          {fixedOrDash(matchup.avg_assists, 1)}
        </div>
      </div>
      <div className="text-right">
        <div className={mergeClasses("font-mono text-sm font-bold", tone)}>
          {fixedOrDash(matchup.win_rate, 1, "%")}
        </div>
        <div className="text-3xs text-muted-foreground">
          {matchup.total} {t("analytics.mastery.matches", { count: matchup.total })}
        </div>
      </div>
    </div>
  );
}

export function MatchupAnalysis({
  byRole,
  merged,
  version,
  byName,
  totalGames,
}: MatchupAnalysisProps) {
  const { t } = useTranslation();
  const [search, setSearch] = useState("");
  const [modalRole, setModalRole] = useState<string | null>(null);
  const [sort, setSort] = useState<RoleModalSort>("games");
  const shown = useMemo(() => searchRoleMatchups(byRole, search), [byRole, search]);
  const roles = useMemo(() => sortedRoleKeys(byRole), [byRole]);
  const modalList = useMemo(
    () => (modalRole ? roleModalMatchups(merged, modalRole, sort) : []),
    [merged, modalRole, sort],
  );

  return (
    <section data-section="matchups" className="border border-line bg-panel/60 p-5">
      <div className="mb-4 flex flex-wrap items-center justify-between gap-3">
        <div>
          <h2 className="font-display text-lg font-bold uppercase tracking-wide">
            {t("analytics.matchups.title")}
          </h2>
          <p className="text-xs text-muted-foreground">
            {t("analytics.matchups.subtitle", { count: totalGames })}
          </p>
        </div>
        <label className="flex items-center gap-2 border border-line bg-background/40 px-3 py-1.5">
          <Search aria-hidden className="size-4 text-muted-foreground" />
          <input
            type="search"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder={t("analytics.matchups.search")}
            className="w-48 bg-transparent text-sm outline-none"
          />
        </label>
      </div>
      {shown.length === 0 ? (
        <p className="py-6 text-center text-muted-foreground">
          {search.trim() !== ""
            ? t("analytics.matchups.noMatchupsFound")
            : t("analytics.matchups.noData")}
        </p>
      ) : (
        <div className="space-y-6">
          {shown.map(([role, group]) => (
            <div key={role} data-matchup-role={role}>
              <div className="mb-3 flex justify-center">
                <button
                  type="button"
                  onClick={() => setModalRole(role)}
                  className="flex items-center gap-2 border border-brand-accent/40 px-4 py-1.5 text-sm font-bold uppercase text-brand-accent hover:bg-brand-accent/10"
                >
                  {roleIconUrl(role) !== "" && (
                    <img alt="" src={roleIconUrl(role)} className="size-4" />
                  )}
                  {roleLabel(role, t)}
                </button>
              </div>
              <div className="grid gap-4 md:grid-cols-2">
                <div>
                  <div className="mb-2 flex items-center gap-2 text-xs font-bold uppercase text-success-400">
                    <Swords aria-hidden className="size-4" />
                    {t("analytics.matchups.favorable")}
                    <span className="font-normal text-muted-foreground">
                      {t("analytics.matchups.tacticalDominance")}
                    </span>
                  </div>
                  <div className="space-y-2">
                    {group.best.length === 0 ? (
                      <p className="text-xs text-muted-foreground">
                        {t("analytics.matchups.noRecords")}
                      </p>
                    ) : (
                      group.best.map((matchup, index) => (
                        <MatchupCard
                          key={index}
                          matchup={matchup}
                          version={version}
                          byName={byName}
                          tone="text-success-400"
                        />
                      ))
                    )}
                  </div>
                </div>
                <div>
                  <div className="mb-2 flex items-center gap-2 text-xs font-bold uppercase text-error-400">
                    <Skull aria-hidden className="size-4" />
                    {t("analytics.matchups.against")}
                    <span className="font-normal text-muted-foreground">
                      {t("analytics.matchups.identifiedNemesis")}
                    </span>
                  </div>
                  <div className="space-y-2">
                    {group.worst.length === 0 ? (
                      <p className="text-xs text-muted-foreground">
                        {t("analytics.matchups.noNemesis")}
                      </p>
                    ) : (
                      group.worst.map((matchup, index) => (
                        <MatchupCard
                          key={index}
                          matchup={matchup}
                          version={version}
                          byName={byName}
                          tone="text-error-400"
                        />
                      ))
                    )}
                  </div>
                </div>
              </div>
            </div>
          ))}
        </div>
      )}
      {modalRole !== null && (
        <ViewModal name="matchups" onClose={() => setModalRole(null)}>
          <div className="border-b border-line p-5 pr-12">
            <div className="flex items-center gap-3">
              <Shield aria-hidden className="size-5 text-brand-accent" />
              <div>
                <h3 className="font-display text-xl font-bold uppercase">
                  {t("analytics.matchups.modalTitle")}
                </h3>
                <p className="text-xs text-muted-foreground">
                  {t("analytics.matchups.modalSubtitle", { role: roleLabel(modalRole, t) })}
                </p>
              </div>
            </div>
            <div className="mt-3 flex flex-wrap items-center gap-2">
              {roles.map((role) => (
                <button
                  key={role}
                  type="button"
                  data-modal-role={role}
                  aria-pressed={role === modalRole}
                  onClick={() => setModalRole(role)}
                  className={mergeClasses(
                    "border px-2 py-1 text-xs font-bold uppercase",
                    role === modalRole
                      ? "border-brand-accent text-brand-accent"
                      : "border-line text-muted-foreground",
                  )}
                >
                  {roleLabel(role, t)}
                </button>
              ))}
              <span className="ml-auto text-xs text-muted-foreground">
                {t("analytics.matchups.sort")}
              </span>
              {(["games", "winRate"] as const).map((option) => (
                <button
                  key={option}
                  type="button"
                  data-modal-sort={option}
                  aria-pressed={option === sort}
                  onClick={() => setSort(option)}
                  className={mergeClasses(
                    "border px-2 py-1 text-xs",
                    option === sort
                      ? "border-brand-accent text-brand-accent"
                      : "border-line text-muted-foreground",
                  )}
                >
                  {t(`analytics.matchups.${option}`)}
                </button>
              ))}
            </div>
          </div>
          <div className="grid min-h-0 flex-1 gap-2 overflow-y-auto p-5 md:grid-cols-2 lg:grid-cols-3">
            {modalList.map((matchup, index) => (
              <MatchupCard
                key={index}
                matchup={matchup}
                version={version}
                byName={byName}
                tone={TABLE_TONES[tableWinRateTone(matchup.win_rate)]}
              />
            ))}
          </div>
        </ViewModal>
      )}
    </section>
  );
}
