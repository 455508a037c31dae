import { afterEach, describe, expect, it } from "vitest";
import { MarkerMotion, MARKER_RADIUS_PX, lookOf } from "./markerMotion";
import { MAP_SIZE, type MapMarker } from "./replay";

const SIDE = 600;
const champion = (x: number, y: number, extra: Partial<MapMarker> = {}): MapMarker => ({
  key: "p-1-alive",
  position: { x, y },
  type: "participant",
  participantId: 1,
  team: "blue",
  label: "Ahri",
  isHighlighted: true,
  ...extra,
});
// Map units for a whole number of pixels on a 600-px map.
const units = (px: number) => (px / SIDE) * MAP_SIZE;

let observers: MutationObserver[] = [];
afterEach(() => {
  for (const o of observers) o.disconnect();
  observers = [];
  document.body.replaceChildren();
});

function setUp(first: MapMarker) {
  const motion = new MarkerMotion();
  const node = document.createElement("div");
  document.body.append(node);
  motion.follow([first], SIDE);
  motion.attach(first.key, node);
  const changes: MutationRecord[] = [];
  const observer = new MutationObserver((records) => changes.push(...records));
  observer.observe(node, { attributes: true, subtree: true });
  observers.push(observer);
  const flush = () => changes.splice(0).concat(observer.takeRecords());
  return { motion, node, flush };
}

describe("marker motion", () => {
  it("puts a new marker on its place at once", () => {
    const { node } = setUp(champion(units(100), MAP_SIZE - units(200)));
    expect(node.style.transform).toBe(
      `translate3d(${100 - MARKER_RADIUS_PX}px, ${200 - MARKER_RADIUS_PX}px, 0)`,
    );
    expect(node.dataset.left).toBe(((100 * 100) / SIDE).toFixed(2));
  });

  it.each([
    ["a marker whose champion stands still", 0, false],
    ["a champion moving by a fraction of a pixel", 0.3, false],
    ["a champion moving by whole pixels", 5, true],
  ])("%s: drawn again %s", (_, px, drawn) => {
    const { motion, flush } = setUp(champion(units(300), units(300)));
    flush();
    for (let frame = 0; frame < 30; frame++) {
      motion.follow([champion(units(300 + px), units(300))], SIDE);
      motion.step(1000 / 30);
    }
    expect(flush().length > 0).toBe(drawn);
  });

  it("glides to a new place over several frames, then rests there and writes nothing more", () => {
    const { motion, node, flush } = setUp(champion(units(100), units(300)));
    motion.follow([champion(units(200), units(300))], SIDE);
    const places: number[] = [];
    let busy = true;
    for (let frame = 0; busy && frame < 120; frame++) {
      busy = motion.step(1000 / 30);
      places.push(Number(/translate3d\((-?\d+)px/.exec(node.style.transform)?.[1]));
    }
    expect(busy).toBe(false);
    expect(places.length).toBeGreaterThan(5);
    expect(places[0]).toBeLessThan(200 - MARKER_RADIUS_PX);
    expect(places.at(-1)).toBe(200 - MARKER_RADIUS_PX);
    flush();
    expect(motion.step(1000 / 30)).toBe(false);
    expect(flush()).toEqual([]);
  });

  it("jumps when asked and when the map is resized", () => {
    const { motion, node } = setUp(champion(units(100), units(300)));
    motion.follow([champion(units(400), units(300))], SIDE, true);
    expect(node.style.transform).toMatch(new RegExp(`^translate3d\\(${400 - MARKER_RADIUS_PX}px`));
    motion.follow([champion(units(400), units(300))], SIDE / 2);
    expect(node.style.transform).toMatch(new RegExp(`^translate3d\\(${200 - MARKER_RADIUS_PX}px`));
  });

  it("fills the respawn ring of a dead champion as the wait passes, writing it only when it changes", () => {
    const dead = champion(units(100), units(100), {
      key: "p-1-dead",
      type: "kill",
      respawnProgress: 0.25,
      respawnRemainingMs: 9_000,
    });
    const { motion, node } = setUp(dead);
    const ring = document.createElementNS("http://www.w3.org/2000/svg", "circle");
    ring.setAttribute("data-slot", "respawn-ring");
    node.append(ring);
    motion.attach(dead.key, node);
    expect(ring.getAttribute("stroke-dashoffset")).toBe("75.4");
    motion.follow([{ ...dead, respawnProgress: 0.5 }], SIDE);
    motion.step(1000 / 30);
    expect(ring.getAttribute("stroke-dashoffset")).toBe("50.3");
  });

  it("says what the markers show apart from where they are", () => {
    const a = champion(1000, 1000);
    expect(lookOf([a])).toBe(lookOf([champion(2000, 3000)]));
    expect(lookOf([a])).not.toBe(lookOf([champion(1000, 1000, { isHighlighted: false })]));
    const dead = champion(1000, 1000, {
      key: "p-1-dead",
      type: "kill",
      respawnProgress: 0.1,
      respawnRemainingMs: 8_900,
    });
    // The ring fills without rendering; the seconds on the badge render once a second.
    expect(lookOf([dead])).toBe(
      lookOf([{ ...dead, respawnProgress: 0.2, respawnRemainingMs: 8_100 }]),
    );
    expect(lookOf([dead])).not.toBe(lookOf([{ ...dead, respawnRemainingMs: 7_900 }]));
  });
});
