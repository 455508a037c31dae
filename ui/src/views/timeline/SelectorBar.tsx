import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { mergeClasses } from "../../components/mergeClasses";
import { FallbackImage } from "../../static-data/FallbackImage";
import { championIconUrl } from "../../static-data/urls";
import type { Participant } from "../../core/records/matchRecord";
import { colourOf } from "./players";

interface SelectorBarProps {
  allies: readonly Participant[];
  enemies: readonly Participant[];
  selection: readonly string[];
  colours: ReadonlyMap<string, string>;
  version: string;
  onToggle: (puuid: string) => void;
  onSelectAll: () => void;
  onDeselectAll: () => void;
}

function PlayerButton({
  player,
  selected,
  colour,
  version,
  onToggle,
}: {
  player: Participant;
  selected: boolean;
  colour: string;
  version: string;
  onToggle: (puuid: string) => void;
}) {
  return (
    <button
      type="button"
      title={player.summonerName}
      aria-pressed={selected}
      data-slot="player-toggle"
      onClick={() => onToggle(player.puuid)}
      className={mergeClasses(
        "relative size-10 shrink-0 border-2 transition-all",
        selected ? "scale-110" : "border-transparent opacity-60 grayscale-50",
      )}
      style={selected ? { borderColor: colour, boxShadow: `0 0 12px ${colour}40` } : undefined}
    >
      <FallbackImage
        src={championIconUrl(player.championName, version)}
        alt={player.championName}
        className="size-full"
      />
      {selected && (
        <span className="absolute inset-0" style={{ backgroundColor: `${colour}33` }} aria-hidden />
      )}
    </button>
  );
}

export function SelectorBar({
  allies,
  enemies,
  selection,
  colours,
  version,
  onToggle,
  onSelectAll,
  onDeselectAll,
}: SelectorBarProps) {
  const { t } = useTranslation();
  const button = (player: Participant, i: number) => (
    <PlayerButton
      key={`${player.puuid}#${i}`}
      player={player}
      selected={selection.includes(player.puuid)}
      colour={colourOf(colours, player.puuid)}
      version={version}
      onToggle={onToggle}
    />
  );
  return (
    <div
      className="flex flex-wrap items-center gap-2 border-b border-line px-6 py-3"
      data-slot="selector-bar"
    >
      {allies.map(button)}
      <span className="mx-2 h-8 w-px bg-line" aria-hidden />
      {enemies.map(button)}
      <div className="ml-auto flex gap-2">
        <Button size="sm" variant="outline" onClick={onSelectAll}>
          {t("modals.matchTimeline.selectAll")}
        </Button>
        <Button size="sm" variant="outline" onClick={onDeselectAll}>
          {t("modals.matchTimeline.deselectAll")}
        </Button>
      </div>
    </div>
  );
}
