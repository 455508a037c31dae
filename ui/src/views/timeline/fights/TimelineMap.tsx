import { memo, useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { MapPin } from "lucide-react";
import { AnimatePresence, motion } from "framer-motion";
import { mergeClasses } from "../../../components/mergeClasses";
import { services } from "../../../core/services";
import { useSteppedLoop } from "../../../components/motion/steppedLoop";
import { championIconUrl } from "../../../static-data/urls";
import { iconTables } from "../assets";
import { PLAYER_PALETTE } from "../players";
import { momentIcon } from "./analysis";
import { mapPlacement, stackOrder, type MapMarker } from "./replay";

export const mapImageUrl = () => `${services.communityMirror}/latest/game/assets/maps/info/map11/2dlevelminimap_base_baron1.png`;

const SPRING = { type: "spring", stiffness: 300, damping: 30, mass: 0.5 } as const;
const RING_CIRCUMFERENCE = 100.53;

export const colourOfParticipant = (id: number) => PLAYER_PALETTE[(((id - 1) % 10) + 10) % 10];

// The pulses, the scan lines and the tint move by one stepped loop each, mounted only while the
// replay plays: paused, everything rests. Without a GPU every repaint of the map costs a
// software raster of its whole square, so the map's picture is drawn once on its own layer,
// and the scan lines, the tint and each pulse are layers of their own, moved and faded by the
// compositor. The pulse step writes to the pulses themselves: a value inherited from the map
// would restyle every element of it ten times a second.
const pulseOpacity = (v: number) => (0.45 - v * 0.35).toFixed(3);
const pulseScale = (v: number) => `scale(${(1 + v * 0.6).toFixed(3)})`;
const PULSE_LOOP = {
  frames: { v: [0, 1, 0] },
  periodMs: 1600,
  stepMs: 100,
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
  stepMs: 250,
  curve: "sine" as const,
  apply: (element: HTMLElement, sample: Record<"v", number>) => {
    element.style.opacity = sample.v.toFixed(3);
  },
};
// The lines repeat every 3 px; the layer reaches 6 px above the map, so shifting it down by up
// to 6 px leaves no gap.
const SCAN_LOOP = {
  frames: { v: [0, 6] },
  periodMs: 3000,
  stepMs: 250,
  apply: (element: HTMLElement, sample: Record<"v", number>) => {
    element.style.transform = `translate3d(0, ${sample.v.toFixed(1)}px, 0)`;
  },
};

interface DecorTargets {
  map: RefObject<HTMLDivElement | null>;
  tint: RefObject<HTMLDivElement | null>;
  scan: RefObject<HTMLDivElement | null>;
}

function DecorLoops({ map, tint, scan }: DecorTargets) {
  useSteppedLoop(map, PULSE_LOOP);
  useSteppedLoop(tint, TINT_LOOP);
  useSteppedLoop(scan, SCAN_LOOP);
  return null;
}

// The ring that widens and fades once round a champion as its marker appears. A keyframe
// animation of transform and opacity runs in the compositor, with no work on the page's
// thread per frame.
const SPAWN_KEYFRAMES: Keyframe[] = [
  { transform: "scale(0.6)", opacity: 0.9 },
  { transform: "scale(2.8)", opacity: 0 },
];
const SPAWN_TIMING: KeyframeAnimationOptions = { duration: 1200, easing: "cubic-bezier(0, 0, 0.58, 1)", fill: "forwards" };

function SpawnRing({ colour }: { colour: string }) {
  const ref = useRef<HTMLSpanElement | null>(null);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof element.animate !== "function") return;
    const animation = element.animate(SPAWN_KEYFRAMES, SPAWN_TIMING);
    return () => animation.cancel();
  }, []);
  return <span ref={ref} aria-hidden className="pointer-events-none absolute inset-0 rounded-full border-2 opacity-0" style={{ borderColor: colour }} />;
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

function markerIcon(marker: MapMarker, championName: (id: number) => string | undefined, version: string): string | undefined {
  if (marker.type === "participant" || marker.type === "kill") {
    return championIconUrl(championName(marker.participantId ?? 0) ?? "", version);
  }
  if (marker.type === "death-spot") {
    return marker.victimId ? championIconUrl(championName(marker.victimId) ?? "", version) : undefined;
  }
  return marker.moment ? momentIcon(marker.moment, false, iconTables) : undefined;
}

interface MarkerProps {
  marker: MapMarker;
  icon: string | undefined;
  /** The map's side in pixels: markers move by transform, which needs no layout per frame. */
  side: number;
}

// Markers are rebuilt on every tick; one whose drawing did not change is not drawn again.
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
      className="absolute left-0 top-0 flex size-5 items-center justify-center overflow-hidden rounded-full border border-red-500 bg-black/80 will-change-transform"
      style={{ x, y, zIndex: stackOrder(marker) }}
    >
      {icon ? <img src={icon} alt="" className="size-full opacity-70 grayscale" /> : <span className="size-2 rounded-full bg-red-500" />}
      <span aria-hidden className="absolute inset-0 flex items-center justify-center text-sm font-black leading-none text-red-500">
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
          <img src={icon} alt="" className={mergeClasses("size-full object-cover", dead && "opacity-60 grayscale")} />
        ) : (
          <MapPin className="size-4 text-primary" aria-hidden />
        )}
        {dead && (
          <span aria-hidden className="absolute inset-0 flex items-center justify-center text-2xl font-black leading-none text-red-500">
            ×
          </span>
        )}
      </span>
      {dead && (
        // The ring redraws as it fills; on a layer of its own it does not redraw the icon under it.
        <svg viewBox="0 0 36 36" className="pointer-events-none absolute -inset-0.5 -rotate-90 will-change-transform" aria-hidden>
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
            strokeDashoffset={RING_CIRCUMFERENCE * (1 - (marker.respawnProgress ?? 0))}
            style={{ transition: "stroke-dashoffset 200ms linear" }}
          />
        </svg>
      )}
      {dead && (marker.respawnRemainingMs ?? 0) > 0 && (
        <span data-slot="respawn-badge" className="absolute left-1/2 top-full mt-0.5 -translate-x-1/2 bg-red-600 px-1 text-[9px] font-bold leading-tight text-white">
          {Math.ceil((marker.respawnRemainingMs ?? 0) / 1000)}s
        </span>
      )}
    </>
  );
}, sameBody);

const Marker = memo(function Marker({ marker, icon, side }: MarkerProps) {
  const { left, top, x, y } = offsets(marker, side, 16);
  const highlighted = marker.isHighlighted;
  return (
    <motion.div
      data-slot="map-marker"
      data-type={marker.type}
      data-participant={marker.participantId}
      data-highlighted={highlighted || undefined}
      data-left={left.toFixed(2)}
      data-top={top.toFixed(2)}
      title={marker.label}
      initial={{ x, y, opacity: 0, scale: 0.5 }}
      animate={{ x, y, opacity: highlighted ? 1 : 0.35, scale: highlighted ? 1.25 : 0.8 }}
      exit={{ opacity: 0, scale: 0.5 }}
      transition={{ x: SPRING, y: SPRING, opacity: { duration: 0.25 }, scale: { duration: 0.25 } }}
      className="absolute left-0 top-0 size-8 will-change-transform"
      style={{ zIndex: stackOrder(marker) }}
    >
      <MarkerBody marker={marker} icon={icon} />
    </motion.div>
  );
}, sameMarker);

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
  markers: readonly MapMarker[];
  championName: (id: number) => string | undefined;
  version: string;
  /** Decorative motion runs only while the replay plays. */
  playing: boolean;
}

export const TimelineMap = memo(function TimelineMap({ markers, championName, version, playing }: TimelineMapProps) {
  const ref = useRef<HTMLDivElement | null>(null);
  const tint = useRef<HTMLDivElement | null>(null);
  const scan = useRef<HTMLDivElement | null>(null);
  const side = useSide(ref);
  return (
    <div ref={ref} data-slot="timeline-map" data-playing={playing || undefined} className="group relative aspect-square w-full overflow-hidden border border-line bg-black">
      {playing && <DecorLoops map={ref} tint={tint} scan={scan} />}
      <div aria-hidden className="pointer-events-none absolute inset-0 will-change-transform">
        <img src={mapImageUrl()} alt="" className="absolute inset-0 size-full opacity-90 transition-opacity group-hover:opacity-100" />
        <div className="absolute inset-0 bg-gradient-to-t from-black/60 via-transparent to-transparent" />
        <div
          className="absolute inset-0"
          style={{
            backgroundImage:
              "linear-gradient(to right, rgb(255 255 255 / 0.05) 1px, transparent 1px), linear-gradient(to bottom, rgb(255 255 255 / 0.05) 1px, transparent 1px)",
            backgroundSize: `${100 / 6}% ${100 / 6}%`,
          }}
        />
      </div>
      <div
        ref={scan}
        aria-hidden
        className="pointer-events-none absolute inset-x-0 -top-[6px] bottom-0 will-change-transform"
        style={{ backgroundImage: "repeating-linear-gradient(to bottom, rgb(255 255 255 / 0.035) 0 1px, transparent 1px 3px)" }}
      />
      <div ref={tint} aria-hidden className="pointer-events-none absolute inset-0 bg-primary opacity-5 will-change-[opacity]" />
      {(["left-2 top-2 border-l-2 border-t-2", "right-2 top-2 border-r-2 border-t-2", "bottom-2 left-2 border-b-2 border-l-2", "bottom-2 right-2 border-b-2 border-r-2"] as const).map(
        (corner) => (
          <span key={corner} aria-hidden className={`pointer-events-none absolute size-5 border-primary ${corner}`} />
        ),
      )}
      <AnimatePresence>
        {markers.map((marker) => {
          const icon = markerIcon(marker, championName, version);
          return marker.type === "death-spot" ? (
            <DeathSpot key={marker.key} marker={marker} icon={icon} side={side} />
          ) : (
            <Marker key={marker.key} marker={marker} icon={icon} side={side} />
          );
        })}
      </AnimatePresence>
    </div>
  );
});
