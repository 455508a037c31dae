import {
  memo,
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type RefObject,
} from "react";
import { MapPin } from "lucide-react";
import { AnimatePresence, motion } from "framer-motion";
import { mergeClasses } from "../../../components/mergeClasses";
import { services } from "../../../core/services";
import { useSteppedLoop } from "../../../components/motion/steppedLoop";
import { championIconUrl } from "../../../static-data/urls";
import { iconTables } from "../assets";
import { PLAYER_PALETTE } from "../players";
import { momentIcon } from "./analysis";
import { lookOf, MarkerMotion } from "./markerMotion";
import { mapPlacement, markerGap, spreadMarkers, stackOrder, type MapMarker } from "./replay";
import type { ReplayFrames } from "./useReplay";

const mapImageUrl = () =>
  `${services.communityMirror}/latest/game/assets/maps/info/map11/2dlevelminimap_base_baron1.png`;

const MARKER_SPAN_PX = 40;
const RING_CIRCUMFERENCE = 100.53;

const colourOfParticipant = (id: number) => PLAYER_PALETTE[(((id - 1) % 10) + 10) % 10];

// The pulses and the tint move by one stepped loop each, mounted only while the replay plays:
// paused, everything rests. The pulse step writes to the pulses themselves: a value inherited
// from the map would restyle every element of it ten times a second.
const pulseOpacity = (v: number) => (0.45 - v * 0.35).toFixed(3);
const pulseScale = (v: number) => `scale(${(1 + v * 0.6).toFixed(3)})`;
const PULSE_LOOP = {
  frames: { v: [0, 1, 0] },
  periodMs: 1600,
  stepMs: 160,
  curve: "sine" as const,
  apply: (map: HTMLElement, sample: Record<"v", number>) => {
    for (const pulse of map.querySelectorAll<HTMLElement>('[data-slot="marker-pulse"]')) {
      pulse.style.opacity = pulseOpacity(sample.v);
      pulse.style.transform = pulseScale(sample.v);
    }
  },
};
const TINT_LOOP = {
  frames: { v: [0.03, 0.12, 0.03] },
  periodMs: 8000,
  stepMs: 500,
  curve: "sine" as const,
  apply: (element: HTMLElement, sample: Record<"v", number>) => {
    element.style.opacity = sample.v.toFixed(3);
  },
};
interface DecorTargets {
  map: RefObject<HTMLDivElement | null>;
  tint: RefObject<HTMLDivElement | null>;
}

function DecorLoops({ map, tint }: DecorTargets) {
  useSteppedLoop(map, PULSE_LOOP);
  useSteppedLoop(tint, TINT_LOOP);
  return null;
}

// The map's picture (the image, the dark gradient from the bottom, the grid and the scan lines)
// is painted once into a canvas of the map's size in device pixels. The engine draws in software
// here without layers of its own, so every marker that moves repaints what lies under it: a
// canvas of the right size costs a plain copy there, where the scaled image and three gradients
// cost a raster of each.
function paintMapPicture(canvas: HTMLCanvasElement, side: number, image: HTMLImageElement | null) {
  const scale = window.devicePixelRatio || 1;
  const size = Math.max(1, Math.round(side * scale));
  canvas.width = size;
  canvas.height = size;
  const context = canvas.getContext("2d");
  if (!context) return;
  context.fillStyle = "#000";
  context.fillRect(0, 0, size, size);
  if (image) context.drawImage(image, 0, 0, size, size);
  const shade = context.createLinearGradient(0, size, 0, 0);
  shade.addColorStop(0, "rgb(0 0 0 / 0.6)");
  shade.addColorStop(0.5, "rgb(0 0 0 / 0)");
  context.fillStyle = shade;
  context.fillRect(0, 0, size, size);
  const line = Math.max(1, Math.round(scale));
  context.fillStyle = "rgb(255 255 255 / 0.05)";
  for (let k = 0; k < 6; k++) {
    const at = Math.round((k * size) / 6);
    context.fillRect(at, 0, line, size);
    context.fillRect(0, at, size, line);
  }
  context.fillStyle = "rgb(255 255 255 / 0.035)";
  for (let y = 0; y < size; y += 3 * line) context.fillRect(0, y, size, line);
}

function MapPicture({ side }: { side: number }) {
  const ref = useRef<HTMLCanvasElement | null>(null);
  const [image, setImage] = useState<HTMLImageElement | null>(null);
  useEffect(() => {
    let live = true;
    const loading = new Image();
    // Without the image the picture is drawn without it, as a broken image would show nothing.
    loading.onload = () => {
      if (live) setImage(loading);
    };
    loading.src = mapImageUrl();
    return () => {
      live = false;
      loading.onload = null;
    };
  }, []);
  useLayoutEffect(() => {
    const canvas = ref.current;
    if (!canvas || side <= 0 || typeof canvas.getContext !== "function") return;
    paintMapPicture(canvas, side, image);
  }, [side, image]);
  // The picture is dimmed by a tenth, brighter under the pointer: a translucent black over it
  // rather than the canvas's own opacity, which would make every redraw over the map blend the
  // picture through a layer of its own.
  return (
    <>
      <canvas
        ref={ref}
        aria-hidden
        data-slot="map-picture"
        className="pointer-events-none absolute inset-0 size-full"
      />
      <span
        aria-hidden
        className="pointer-events-none absolute inset-0 bg-black/10 transition-colors group-hover:bg-transparent"
      />
    </>
  );
}

// The ring that widens and fades once round a champion as its marker appears. A keyframe
// animation of transform and opacity runs in the compositor, with no work on the page's
// thread per frame.
const SPAWN_KEYFRAMES: Keyframe[] = [
  { transform: "scale(0.6)", opacity: 0.9 },
  { transform: "scale(2.8)", opacity: 0 },
];
const SPAWN_TIMING: KeyframeAnimationOptions = {
  duration: 1200,
  easing: "cubic-bezier(0, 0, 0.58, 1)",
  fill: "forwards",
};

function SpawnRing({ colour }: { colour: string }) {
  const ref = useRef<HTMLSpanElement | null>(null);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof element.animate !== "function") return;
    const animation = element.animate(SPAWN_KEYFRAMES, SPAWN_TIMING);
    return () => animation.cancel();
  }, []);
  return (
    <span
      ref={ref}
      aria-hidden
      className="pointer-events-none absolute inset-0 rounded-full border-2 opacity-0"
      style={{ borderColor: colour }}
    />
  );
}

// A pulse behind a marker: the map's pulse loop sizes and fades it.
function Pulse({ colour }: { colour: string }) {
  return (
    <span
      aria-hidden
      data-slot="marker-pulse"
      className="pointer-events-none absolute inset-0 rounded-full will-change-[transform,opacity]"
      style={{ backgroundColor: colour, opacity: pulseOpacity(0), transform: pulseScale(0) }}
    />
  );
}

function markerIcon(
  marker: MapMarker,
  championName: (id: number) => string | undefined,
  version: string,
): string | undefined {
  if (marker.type === "participant" || marker.type === "kill") {
    return championIconUrl(championName(marker.participantId ?? 0) ?? "", version);
  }
  if (marker.type === "death-spot") {
    return marker.victimId
      ? championIconUrl(championName(marker.victimId) ?? "", version)
      : undefined;
  }
  return marker.moment ? momentIcon(marker.moment, false, iconTables) : undefined;
}

interface MarkerProps {
  marker: MapMarker;
  icon: string | undefined;
  /** The map's side in pixels. */
  side: number;
}

// A death spot is rendered again only when its drawing changes (the map's size, its look).
function sameMarker(a: MarkerProps, b: MarkerProps): boolean {
  const m = a.marker;
  const n = b.marker;
  return (
    a.icon === b.icon &&
    a.side === b.side &&
    m.position.x === n.position.x &&
    m.position.y === n.position.y &&
    m.type === n.type &&
    m.isHighlighted === n.isHighlighted &&
    m.label === n.label &&
    m.respawnProgress === n.respawnProgress &&
    Math.ceil((m.respawnRemainingMs ?? 0) / 1000) === Math.ceil((n.respawnRemainingMs ?? 0) / 1000)
  );
}

function offsets(marker: MapMarker, side: number, radius: number) {
  const { left, top } = mapPlacement(marker.position);
  return { left, top, x: (left / 100) * side - radius, y: (top / 100) * side - radius };
}

const DeathSpot = memo(function DeathSpot({ marker, icon, side }: MarkerProps) {
  const { left, top, x, y } = offsets(marker, side, 10);
  return (
    <motion.div
      data-slot="map-marker"
      data-type="death-spot"
      title={marker.label}
      initial={{ opacity: 0, scale: 0.3 }}
      animate={{ opacity: 0.5, scale: 1 }}
      exit={{ opacity: 0 }}
      transition={{ duration: 0.35 }}
      data-left={left.toFixed(2)}
      data-top={top.toFixed(2)}
      className="absolute left-0 top-0 flex size-5 items-center justify-center overflow-hidden rounded-full border border-error-500 bg-black/80 will-change-transform"
      style={{ x, y, zIndex: stackOrder(marker) }}
    >
      {icon ? (
        <img src={icon} alt="" className="size-full opacity-70 grayscale" />
      ) : (
        <span className="size-2 rounded-full bg-error-500" />
      )}
      <span
        aria-hidden
        className="absolute inset-0 flex items-center justify-center text-sm font-black leading-none text-error-500"
      >
        ×
      </span>
    </motion.div>
  );
}, sameMarker);

interface MarkerBodyProps {
  marker: MapMarker;
  icon: string | undefined;
}

// What a marker shows: drawn again only when that changes, not as the marker moves.
function sameBody(a: MarkerBodyProps, b: MarkerBodyProps): boolean {
  const m = a.marker;
  const n = b.marker;
  return (
    a.icon === b.icon &&
    m.type === n.type &&
    m.participantId === n.participantId &&
    m.isHighlighted === n.isHighlighted &&
    m.respawnProgress === n.respawnProgress &&
    Math.ceil((m.respawnRemainingMs ?? 0) / 1000) === Math.ceil((n.respawnRemainingMs ?? 0) / 1000)
  );
}

const MarkerBody = memo(function MarkerBody({ marker, icon }: MarkerBodyProps) {
  const id = marker.participantId ?? 0;
  const colour = colourOfParticipant(id);
  const highlighted = marker.isHighlighted;
  const dead = marker.type === "kill";
  const objective = marker.type === "objective";
  const building = marker.type === "building";
  const border = objective ? "#A855F7" : building ? "#F59E0B" : dead ? "#EF4444" : colour;
  return (
    <>
      {(objective || building) && <Pulse colour={objective ? "#A855F7" : "#F59E0B"} />}
      {marker.type === "participant" && highlighted && <Pulse colour={colour} />}
      {marker.type === "participant" && <SpawnRing colour={colour} />}
      <span
        className="relative flex size-full items-center justify-center overflow-hidden rounded-full border-2 bg-black/80"
        style={{ borderColor: border }}
      >
        {icon ? (
          <img
            src={icon}
            alt=""
            className={mergeClasses("size-full object-cover", dead && "opacity-60 grayscale")}
          />
        ) : (
          <MapPin className="size-4 text-primary" aria-hidden />
        )}
        {dead && (
          <span
            aria-hidden
            className="absolute inset-0 flex items-center justify-center text-2xl font-black leading-none text-error-500"
          >
            ×
          </span>
        )}
      </span>
      {dead && (
        // The ring redraws as it fills; on a layer of its own it does not redraw the icon under it.
        <svg
          viewBox="0 0 36 36"
          className="pointer-events-none absolute -inset-0.5 -rotate-90 will-change-transform"
          aria-hidden
        >
          <circle cx="18" cy="18" r="16" fill="none" stroke="#7f1d1d" strokeWidth="2.5" />
          <circle
            data-slot="respawn-ring"
            cx="18"
            cy="18"
            r="16"
            fill="none"
            stroke="#ef4444"
            strokeWidth="2.5"
            strokeDasharray={RING_CIRCUMFERENCE}
            strokeDashoffset={(RING_CIRCUMFERENCE * (1 - (marker.respawnProgress ?? 0))).toFixed(1)}
          />
        </svg>
      )}
      {marker.team && (
        <span
          data-slot="marker-team"
          data-team={marker.team}
          aria-hidden
          className={mergeClasses(
            "absolute -left-0.5 -top-0.5 size-3 rounded-full border-2 border-black",
            marker.team === "blue" ? "bg-info-500" : "bg-error-500",
          )}
        />
      )}
      {dead && (marker.respawnRemainingMs ?? 0) > 0 && (
        <span
          data-slot="respawn-badge"
          className="absolute left-1/2 top-full mt-0.5 -translate-x-1/2 bg-error-600 px-1 text-4xs font-bold leading-tight text-white"
        >
          {Math.ceil((marker.respawnRemainingMs ?? 0) / 1000)}s
        </span>
      )}
    </>
  );
}, sameBody);

interface MovingMarkerProps {
  marker: MapMarker;
  icon: string | undefined;
  /** Registers the marker's node with the motion that moves it. */
  attach: (key: string, node: HTMLElement | null) => void;
}

const sameMovingMarker = (a: MovingMarkerProps, b: MovingMarkerProps) =>
  a.attach === b.attach && sameBody(a, b) && a.marker.label === b.marker.label;

// A marker's place is not rendered: the map's motion writes its transform as it follows its
// champion on a spring.
const Marker = memo(function Marker({ marker, icon, attach }: MovingMarkerProps) {
  const highlighted = marker.isHighlighted;
  const { key } = marker;
  const setNode = useCallback((node: HTMLDivElement | null) => attach(key, node), [attach, key]);
  return (
    <div
      ref={setNode}
      data-slot="map-marker"
      data-type={marker.type}
      data-participant={marker.participantId}
      data-team={marker.team}
      data-highlighted={highlighted || undefined}
      title={marker.label}
      className="absolute left-0 top-0 size-8 will-change-transform"
      style={{ zIndex: stackOrder(marker) }}
    >
      <motion.div
        initial={{ opacity: 0, scale: 0.5 }}
        animate={{ opacity: highlighted ? 1 : 0.35, scale: highlighted ? 1.25 : 0.8 }}
        exit={{ opacity: 0, scale: 0.5 }}
        transition={{ duration: 0.25 }}
        className="relative size-full"
      >
        <MarkerBody marker={marker} icon={icon} />
      </motion.div>
    </div>
  );
}, sameMovingMarker);

// The map's side in pixels, followed as the window resizes.
function useSide(ref: RefObject<HTMLDivElement | null>): number {
  const [side, setSide] = useState(0);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => setSide(Math.round(element.clientWidth));
    measure();
    if (typeof ResizeObserver !== "function") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return side;
}

export interface TimelineMapProps {
  /** Everything drawn on the map at a game time, before spreading; null draws nothing. */
  markersAt: ((time: number) => MapMarker[]) | null;
  /** The rendered clock: where the markers stand while paused. */
  clock: number | null;
  /** The running clock, frame by frame, while playing. */
  frames: ReplayFrames;
  championName: (id: number) => string | undefined;
  version: string;
  /** Decorative motion runs only while the replay plays. */
  playing: boolean;
}

// The markers at a game time are rendered only when what they show changes (a champion dies or
// comes back, a death spot or a moment appears, a respawn second passes); every frame in
// between only moves them (`MarkerMotion`). While paused, a new place (the slider, a restart)
// is reached on the springs too, on an animation-frame loop that ends when they rest.
export const TimelineMap = memo(function TimelineMap({
  markersAt,
  clock,
  frames,
  championName,
  version,
  playing,
}: TimelineMapProps) {
  const ref = useRef<HTMLDivElement | null>(null);
  const tint = useRef<HTMLDivElement | null>(null);
  const side = useSide(ref);
  const [placed, setPlaced] = useState<readonly MapMarker[]>([]);
  const [motion] = useState(() => new MarkerMotion());
  const attach = useCallback(
    (key: string, node: HTMLElement | null) => motion.attach(key, node),
    [motion],
  );
  const look = useRef("");
  const settling = useRef(0);
  const lastSide = useRef(side);

  // Spread by the drawn size: a highlighted marker is 32 px scaled by 1.25.
  const place = useCallback(
    (time: number | null, jump: boolean) => {
      const next =
        markersAt && time !== null
          ? spreadMarkers(markersAt(time), markerGap(side, MARKER_SPAN_PX))
          : [];
      motion.follow(next, side, jump);
      const nextLook = lookOf(next);
      if (nextLook !== look.current) {
        look.current = nextLook;
        setPlaced(next);
      }
    },
    [markersAt, side, motion],
  );

  const stopSettling = () => {
    cancelAnimationFrame(settling.current);
    settling.current = 0;
  };

  useEffect(
    () =>
      frames.subscribe((time, elapsed) => {
        stopSettling();
        place(time, false);
        motion.step(elapsed);
      }),
    [frames, place, motion],
  );

  useLayoutEffect(() => {
    const resized = side !== lastSide.current;
    lastSide.current = side;
    if (playing) return;
    place(clock, resized);
    if (settling.current !== 0) return;
    let last = performance.now();
    const settle = () => {
      const now = performance.now();
      const busy = motion.step(now - last);
      last = now;
      settling.current = busy ? requestAnimationFrame(settle) : 0;
    };
    settling.current = requestAnimationFrame(settle);
  }, [clock, playing, place, side, motion]);
  useEffect(() => stopSettling, []);

  return (
    <div
      ref={ref}
      data-slot="timeline-map"
      data-playing={playing || undefined}
      className="group relative aspect-square w-full overflow-hidden border border-line bg-black"
    >
      {playing && <DecorLoops map={ref} tint={tint} />}
      <MapPicture side={side} />
      <div
        ref={tint}
        aria-hidden
        className="pointer-events-none absolute inset-0 bg-primary opacity-5 will-change-[opacity]"
      />
      {(
        [
          "left-2 top-2 border-l-2 border-t-2",
          "right-2 top-2 border-r-2 border-t-2",
          "bottom-2 left-2 border-b-2 border-l-2",
          "bottom-2 right-2 border-b-2 border-r-2",
        ] as const
      ).map((corner) => (
        <span
          key={corner}
          aria-hidden
          className={`pointer-events-none absolute size-5 border-primary ${corner}`}
        />
      ))}
      <AnimatePresence>
        {placed.map((marker) => {
          const icon = markerIcon(marker, championName, version);
          return marker.type === "death-spot" ? (
            <DeathSpot key={marker.key} marker={marker} icon={icon} side={side} />
          ) : (
            <Marker key={marker.key} marker={marker} icon={icon} attach={attach} />
          );
        })}
      </AnimatePresence>
    </div>
  );
});
