import type { Participant } from "../../core/records/matchRecord";
import type { Timeline } from "./timelineData";

// What every tab of the timeline shares about the players: their colours, the champion behind
// each participant id and the player the view opens on.

export const PLAYER_PALETTE = [
  "#3B82F6",
  "#EF4444",
  "#22C55E",
  "#F59E0B",
  "#A855F7",
  "#F97316",
  "#06B6D4",
  "#EC4899",
  "#84CC16",
  "#14B8A6",
] as const;

/** For a selected player the colours do not know (a puuid from another match). */
const FALLBACK_COLOUR = "#a1a1aa";

// Timeline participants sorted by id take the palette in order; without them, the players in
// their order do.
export function playerColours(
  timeline: Timeline | null,
  players: readonly Participant[],
): Map<string, string> {
  const colours = new Map<string, string>();
  if (timeline && timeline.participants.length > 0) {
    const sorted = [...timeline.participants].sort((a, b) => a.id - b.id);
    sorted.forEach(({ puuid }, i) => {
      if (!colours.has(puuid)) colours.set(puuid, PLAYER_PALETTE[i % PLAYER_PALETTE.length]);
    });
  } else {
    players.forEach(({ puuid }, i) => {
      if (!colours.has(puuid)) colours.set(puuid, PLAYER_PALETTE[i % PLAYER_PALETTE.length]);
    });
  }
  return colours;
}

export const colourOf = (colours: ReadonlyMap<string, string>, puuid: string) =>
  colours.get(puuid) ?? FALLBACK_COLOUR;

/** Participant id → champion name, for the ids whose puuid plays in the match. */
export function championMap(
  timeline: Timeline | null,
  players: readonly Participant[],
): Map<number, string> {
  const map = new Map<number, string>();
  if (!timeline) return map;
  const byPuuid = new Map<string, string>();
  for (const player of players)
    if (!byPuuid.has(player.puuid)) byPuuid.set(player.puuid, player.championName);
  for (const { id, puuid } of timeline.participants) {
    const champion = byPuuid.get(puuid);
    if (champion !== undefined && !map.has(id)) map.set(id, champion);
  }
  return map;
}

/** The current summoner when they played, else the first ally, else the first player. */
export function defaultPlayer(
  allies: readonly Participant[],
  enemies: readonly Participant[],
  summonerPuuid: string | null | undefined,
): string | null {
  const all = [...allies, ...enemies];
  if (summonerPuuid && all.some((p) => p.puuid === summonerPuuid)) return summonerPuuid;
  return allies[0]?.puuid ?? all[0]?.puuid ?? null;
}
