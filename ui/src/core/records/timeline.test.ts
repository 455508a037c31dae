import { describe, expect, it } from "vitest";
import { readMatchTimeline, readTimelineAnimation } from "./timeline";

// Shapes a malformed answer can take where a text, a number or a record is expected.
const hostile = JSON.parse('{"toString":1}');
const kill = {
  timestamp: 60_000,
  event_type: "CHAMPION_KILL",
  killer_id: 1,
  victim_id: 6,
  assists: [2, 3],
  position: { x: 100, y: 200 },
};
const frame = {
  timestamp: 0,
  participant_frames: [{ participant_id: 1, level: 1, total_gold: 500, position: { x: 1, y: 2 } }],
};

describe("readMatchTimeline", () => {
  it.each([null, "timeline", [], 5])("%o is no timeline", (value) =>
    expect(readMatchTimeline(value)).toBeNull(),
  );

  it.each<[string, Record<string, unknown>, object]>([
    ["an empty record", {}, { participants: [], frames: [], events: [] }],
    [
      "lists as objects",
      { participants: { 0: 1 }, frames: hostile, events: { 0: kill } },
      { participants: [], frames: [], events: [] },
    ],
    [
      "participants without a numeric id or a text puuid",
      {
        participants: [
          { participant_id: "1", puuid: "a" },
          { participant_id: 2, puuid: hostile },
          { participant_id: 3, puuid: "c" },
        ],
      },
      { participants: [{ participant_id: 3, puuid: "c" }] },
    ],
    [
      "events without a finite time",
      {
        events: [
          { ...kill, timestamp: Number.NaN },
          { ...kill, timestamp: "60000" },
          { ...kill, timestamp: Number.POSITIVE_INFINITY },
          "kill",
          kill,
        ],
      },
      { events: [kill] },
    ],
    [
      "frame entries without a numeric participant",
      {
        frames: [
          {
            timestamp: 0,
            participant_frames: [
              { participant_id: "1", level: 3 },
              null,
              ...frame.participant_frames,
            ],
          },
        ],
      },
      { frames: [frame] },
    ],
    [
      "a frame time that is no number",
      { frames: [{ timestamp: hostile, participant_frames: "none" }] },
      { frames: [{ timestamp: 0, participant_frames: [] }] },
    ],
  ])("%s", (_name, answer, expected) => expect(readMatchTimeline(answer)).toMatchObject(expected));

  it("leaves out event members of the wrong kind and keeps what the event had", () => {
    const [event] = readMatchTimeline({
      events: [
        {
          timestamp: 5,
          event_type: hostile,
          killer_id: Number.POSITIVE_INFINITY,
          victim_id: "6",
          assists: [1, "2", Number.NaN, 4],
          monster_type: { name: "DRAGON" },
          ward_type: "YELLOW",
          position: { x: 1, y: Number.NaN },
          gold_reward: 300,
          combat_stats: {
            totalDamageDealt: "9",
            participants: [{ participantId: 2, damageDealt: Number.POSITIVE_INFINITY }, 3],
          },
          unknown_member: 1,
        },
      ],
    })!.events;
    expect(event).toEqual({
      timestamp: 5,
      event_type: "",
      assists: [1, 4],
      ward_type: "YELLOW",
      gold_reward: 300,
      combat_stats: {
        totalDamageDealt: 0,
        totalDamageTaken: 0,
        totalDamageToObjectives: 0,
        totalTimeCCing: 0,
        participants: [
          { participantId: 2, damageDealt: 0, damageTaken: 0, damageToObjectives: 0, timeCCing: 0 },
        ],
      },
    });
    expect(Object.hasOwn(event, "killer_id")).toBe(false);
    expect(Object.hasOwn(event, "position")).toBe(false);
  });

  it("reads frame values of the wrong kind as 0 and a position only when both figures are finite", () => {
    const entry = readMatchTimeline({
      frames: [
        {
          timestamp: 60_000,
          participant_frames: [
            {
              participant_id: 4,
              level: "9",
              xp: Number.NaN,
              total_gold: hostile,
              position: { x: 3, y: Number.POSITIVE_INFINITY },
            },
          ],
        },
      ],
    })!.frames[0].participant_frames[0];
    expect(entry).toMatchObject({ participant_id: 4, level: 0, xp: 0, total_gold: 0 });
    expect(Object.hasOwn(entry, "position")).toBe(false);
  });

  it("reads a huge timeline whole", () => {
    const events = Array.from({ length: 50_000 }, (_, i) => ({ ...kill, timestamp: i }));
    const timeline = readMatchTimeline({
      frames: Array.from({ length: 10_000 }, () => frame),
      events,
    })!;
    expect(timeline.events).toHaveLength(50_000);
    expect(timeline.frames).toHaveLength(10_000);
  });
});

describe("readTimelineAnimation", () => {
  it.each([null, "animation", [], 5])("%o is no animation", (value) =>
    expect(readTimelineAnimation(value)).toBeNull(),
  );

  it("leaves out lists it does not have, so the replay falls back to the timeline's", () => {
    expect(readTimelineAnimation({})).toEqual({});
    expect(readTimelineAnimation({ participant_movement: [], respawns: hostile })).toEqual({});
    // An empty list is an answer: no respawn was recorded.
    expect(readTimelineAnimation({ respawns: [] })).toEqual({ respawns: [] });
  });

  it("keeps the samples and respawns whose figures are all finite", () => {
    const animation = readTimelineAnimation({
      participant_movement: {
        "1": [
          { timestamp: 0, position: { x: 1, y: 2 } },
          { timestamp: Number.NaN, position: { x: 1, y: 2 } },
          { timestamp: 5, position: hostile },
          "x",
        ],
        "2": "none",
      },
      respawns: [
        { victim_id: 1, death_timestamp: 60_000, respawn_ms: 8_000 },
        { victim_id: "1", death_timestamp: 1, respawn_ms: 1 },
        { victim_id: 2, death_timestamp: 1, respawn_ms: Number.POSITIVE_INFINITY },
        null,
      ],
    })!;
    expect(animation.respawns).toEqual([
      { victim_id: 1, death_timestamp: 60_000, respawn_ms: 8_000 },
    ]);
    expect(animation.participant_movement?.["1"]).toEqual([
      { timestamp: 0, position: { x: 1, y: 2 } },
    ]);
    expect(animation.participant_movement?.["2"]).toEqual([]);
  });

  it("takes a key named __proto__ as one more key, never as the record's prototype", () => {
    const animation = readTimelineAnimation(
      JSON.parse(
        '{"participant_movement":{"__proto__":[{"timestamp":1,"position":{"x":1,"y":1}}]}}',
      ),
    )!;
    const movement = animation.participant_movement!;
    expect(Object.getPrototypeOf(movement)).toBeNull();
    expect(Object.keys(movement)).toEqual(["__proto__"]);
    expect(movement["__proto__"]).toEqual([{ timestamp: 1, position: { x: 1, y: 1 } }]);
  });
});
