// Small hand-made matches and timelines for the timeline rules' tests.
import { readMatch, type Match } from "../../core/records/matchRecord";
import { readTimeline, type Timeline } from "./timelineData";

const CHAMPIONS = [
  "Ahri",
  "Lee Sin",
  "Garen",
  "Jinx",
  "Lulu",
  "Zed",
  "Vi",
  "Darius",
  "Caitlyn",
  "Thresh",
];

export const puuidOf = (id: number) => `puuid-${id}`;

export function testMatch(
  fields: Record<string, unknown> = {},
  players: Record<string, unknown>[] = [],
): Match {
  const participant = (i: number) => ({
    puuid: puuidOf(i + 1),
    champion_name: CHAMPIONS[i],
    summoner_name: `Player ${i + 1}`,
    kills: 2,
    deaths: 2,
    assists: 2,
    ...players[i],
  });
  return readMatch({
    id: "LA1_1",
    win: true,
    duration: 1800,
    participants: {
      allies: [0, 1, 2, 3, 4].map(participant),
      enemies: [5, 6, 7, 8, 9].map(participant),
    },
    ...fields,
  })!;
}

export function testTimeline(
  events: Record<string, unknown>[] = [],
  frames: Record<string, unknown>[] = [],
  ids = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
): Timeline {
  return readTimeline({
    participants: ids.map((id) => ({ participant_id: id, puuid: puuidOf(id) })),
    frames,
    events,
  })!;
}
