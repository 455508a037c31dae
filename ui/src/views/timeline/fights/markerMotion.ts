// The champions' markers in motion, outside the page's rendering: each marker's node is moved
// by writing its transform directly, from a spring per axis that follows the champion's place
// on the map. A write happens only when the drawn whole pixel changes, so a marker at rest, or
// one creeping by a fraction of a pixel, costs the engine no style or paint work. What a marker
// shows (its champion, death, highlight, the respawn seconds) is rendered; this moves it.
import { mapPlacement, springAtRest, springStep, type MapMarker, type SpringAxis } from "./replay";

/** Half a champion marker's size in pixels: its transform places its top-left corner. */
export const MARKER_RADIUS_PX = 16;
const RING_CIRCUMFERENCE = 100.53;

interface Moving {
  x: SpringAxis;
  y: SpringAxis;
  targetX: number;
  targetY: number;
  /** Share of the respawn wait gone by, for a dead champion. */
  respawn: number | undefined;
  /** What was last written to the node. */
  drawn: string;
  drawnRing: string;
}

/** What a marker shows apart from where it is: the markers are rendered again only when this
 *  changes for one of them (or one comes or goes). */
export function markerLook(marker: MapMarker): string {
  const seconds =
    marker.respawnRemainingMs === undefined ? "" : Math.ceil(marker.respawnRemainingMs / 1000);
  return [
    marker.key,
    marker.type,
    marker.participantId,
    marker.team,
    marker.victimId,
    marker.isHighlighted,
    marker.label,
    seconds,
  ].join("|");
}

export function lookOf(markers: readonly MapMarker[]): string {
  return markers.map(markerLook).join("\n");
}

const moves = (marker: MapMarker) => marker.type !== "death-spot";

/** The marker's transform target in pixels on a map `side` pixels wide. */
export function markerTarget(marker: MapMarker, side: number): { x: number; y: number } {
  const { left, top } = mapPlacement(marker.position);
  return { x: (left / 100) * side - MARKER_RADIUS_PX, y: (top / 100) * side - MARKER_RADIUS_PX };
}

export class MarkerMotion {
  private readonly nodes = new Map<string, HTMLElement>();
  private readonly moving = new Map<string, Moving>();
  private side = 0;

  /** Registers (or, with null, forgets) the node drawn for a marker and puts it in place. */
  attach(key: string, node: HTMLElement | null): void {
    if (node) {
      this.nodes.set(key, node);
      const moving = this.moving.get(key);
      if (moving) {
        moving.drawn = "";
        moving.drawnRing = "";
        this.draw(key, moving);
      }
    } else {
      this.nodes.delete(key);
    }
  }

  /** New places to follow. A marker seen for the first time, every marker when the map's size
   *  changed, and all of them when `jump` is set, stand on their place at once. */
  follow(markers: readonly MapMarker[], side: number, jump = false): void {
    const resized = side !== this.side;
    this.side = side;
    const seen = new Set<string>();
    for (const marker of markers) {
      if (!moves(marker)) continue;
      seen.add(marker.key);
      const target = markerTarget(marker, side);
      const moving = this.moving.get(marker.key);
      const respawn = marker.respawnProgress;
      if (!moving || resized || jump || !Number.isFinite(moving.x.x)) {
        const next: Moving = {
          x: { x: target.x, v: 0 },
          y: { x: target.y, v: 0 },
          targetX: target.x,
          targetY: target.y,
          respawn,
          drawn: moving?.drawn ?? "",
          drawnRing: moving?.drawnRing ?? "",
        };
        this.moving.set(marker.key, next);
        this.draw(marker.key, next);
      } else {
        moving.targetX = target.x;
        moving.targetY = target.y;
        moving.respawn = respawn;
      }
    }
    for (const key of this.moving.keys()) if (!seen.has(key)) this.moving.delete(key);
  }

  /** Moves every marker `elapsedMs` further along its spring and draws the ones whose pixel
   *  changed. Returns whether any is still moving. */
  step(elapsedMs: number): boolean {
    let busy = false;
    for (const [key, moving] of this.moving) {
      moving.x = springStep(moving.x, moving.targetX, elapsedMs);
      moving.y = springStep(moving.y, moving.targetY, elapsedMs);
      if (!springAtRest(moving.x, moving.targetX) || !springAtRest(moving.y, moving.targetY))
        busy = true;
      this.draw(key, moving);
    }
    return busy;
  }

  private draw(key: string, moving: Moving): void {
    const node = this.nodes.get(key);
    if (!node) return;
    const x = Math.round(moving.x.x);
    const y = Math.round(moving.y.x);
    const drawn = `translate3d(${x}px, ${y}px, 0)`;
    if (drawn !== moving.drawn) {
      moving.drawn = drawn;
      node.style.transform = drawn;
      const side = this.side > 0 ? this.side : 1;
      node.dataset.left = ((100 * (x + MARKER_RADIUS_PX)) / side).toFixed(2);
      node.dataset.top = ((100 * (y + MARKER_RADIUS_PX)) / side).toFixed(2);
    }
    if (moving.respawn === undefined) return;
    const ring = (RING_CIRCUMFERENCE * (1 - Math.min(1, Math.max(0, moving.respawn)))).toFixed(1);
    if (ring === moving.drawnRing) return;
    const circle = node.querySelector('[data-slot="respawn-ring"]');
    if (!circle) return;
    moving.drawnRing = ring;
    circle.setAttribute("stroke-dashoffset", ring);
  }
}
