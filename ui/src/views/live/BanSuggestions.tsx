import { memo, useMemo } from "react";
import { Shield } from "lucide-react";
import { useTranslation } from "react-i18next";
import type { ChampMatchupEntry, PlayerAnalysis } from "../../core/records/live";
import { mergeClasses } from "../../components/mergeClasses";
import { championIconUrl } from "../../static-data/urls";
import { FallbackImage } from "../../static-data/FallbackImage";
import type { ChampionLookup } from "./championIndex";
import { banSuggestions, initials, TONE_TEXT, wrVsTone } from "./liveRules";
import { roundedOrDash } from "../../components/figures";

function BanSuggestionsView({
  enemies,
  matchupHistory,
  taken,
  champions,
}: {
  enemies: readonly PlayerAnalysis[];
  matchupHistory: readonly ChampMatchupEntry[];
  /** Champions already banned or picked in this select. */
  taken: ReadonlySet<number>;
  champions: ChampionLookup;
}) {
  const { t } = useTranslation();
  const suggestions = useMemo(
    () => banSuggestions(enemies, matchupHistory, taken),
    [enemies, matchupHistory, taken],
  );
  if (suggestions.length === 0) return null;
  return (
    <section
      data-testid="ban-suggestions"
      className="flex flex-col gap-2 border border-line bg-panel/70 p-3"
    >
      <div className="flex items-center justify-between gap-2">
        <h3 className="flex items-center gap-2 text-sm font-bold">
          <Shield className="size-4 text-error" aria-hidden />
          {t("liveGame.selection.banSuggestionsTitle")}
        </h3>
        <span className="text-xs text-muted-foreground">
          {t("liveGame.selection.banSuggestionsSubtitle")}
        </span>
      </div>
      <ol className="grid grid-cols-5 gap-2">
        {suggestions.map((suggestion) => {
          const champion = champions.byId(suggestion.champion_id);
          return (
            <li
              key={suggestion.champion_id}
              data-testid="ban-suggestion"
              data-id={suggestion.champion_id}
              data-score={suggestion.score}
              className="flex min-w-0 items-center gap-2 border border-line bg-canvas/40 p-1.5"
            >
              {champion ? (
                <FallbackImage
                  src={championIconUrl(champion.id, champions.version)}
                  alt=""
                  className="size-9 shrink-0"
                />
              ) : (
                <span className="flex size-9 shrink-0 items-center justify-center bg-muted text-xs font-bold">
                  {initials(suggestion.champion_name)}
                </span>
              )}
              <div className="min-w-0">
                <p data-testid="ban-suggestion-name" className="truncate text-xs font-bold">
                  {suggestion.champion_name}
                </p>
                {suggestion.wr_vs === null ? (
                  <p className="text-2xs text-muted-foreground">
                    {t("liveGame.selection.enemyGamesShort", { count: suggestion.games_played })}
                  </p>
                ) : (
                  <p
                    data-testid="ban-suggestion-wr"
                    className={mergeClasses(
                      "text-2xs font-bold",
                      TONE_TEXT[wrVsTone(suggestion.wr_vs)],
                    )}
                  >
                    {t("liveGame.selection.yourWr", { value: roundedOrDash(suggestion.wr_vs) })}
                  </p>
                )}
              </div>
            </li>
          );
        })}
      </ol>
    </section>
  );
}

export const BanSuggestions = memo(BanSuggestionsView);
