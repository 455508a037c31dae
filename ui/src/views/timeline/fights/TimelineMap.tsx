import { memo, useEffect, useRef, useState, type RefObject } from "react";
import { MapPin } from "lucide-react";
import { AnimatePresence, motion } from "framer-motion";
import { mergeClasses } from "../../../components/mergeClasses";
import { services } from "../../../core/services";
import { useSteppedLoop } from "../../../layout/steppedLoop";
import { championIconUrl } from "../../../static-data/urls";
import { iconTables } from "../assets";
import { PLAYER_PALETTE } from "../players";
import { momentIcon } from "./analysis";
import { mapPlacement, stackOrder, type MapMarker } from "./replay";

export const mapImageUrl = () => `${services.communityMirror}/latest/game/assets/maps/info/map11/2dlevelminimap_base_baron1.png`;

const SPRING = { type: "spring", stiffness: 300, damping: 30, mass: 0.5 } as const;
const RING_CIRCUMFERENCE = 100.53;

export const colourOfParticipant = (id: number) => PLAYER_PALETTE[(((id - 1) % 10) + 10) % 10];

// The pulses, the scan lines and the tint are driven by custom properties on the map, one
// stepped loop each, mounted only while the replay plays: paused, everything rests.
const setVar = (name: string, digits: number) => (element: HTMLElement, sample: Record<"v", number>) =>
  element.style.setProperty(name, sample.v.toFixed(digits));
const PULSE_LOOP = { frames: { v: [0, 1, 0] }, periodMs: 1600, stepMs: 100, curve: "sine" as const, apply: setVar("--map-pulse", 3) };
const TINT_LOOP = { frames: { v: [0.03, 0.12, 0.03] }, periodMs: 8000, stepMs: 250, curve: "sine" as const, apply: setVar("--map-tint", 3) };
const SCAN_LOOP = { frames: { v: [0, 6] }, periodMs: 3000, stepMs: 250, apply: setVar("--map-scan", 1) };

function DecorLoops({ target }: { target: RefObject<HTMLDivElement | null> }) {
  useSteppedLoop(target, PULSE_LOOP);
  useSteppedLoop(target, TINT_LOOP);
  useSteppedLoop(target, SCAN_LOOP);
  return null;
}

// A pulse behind a marker: its size and fading follow the map's pulse value.
function Pulse({ colour }: { colour: string }) {
  return (
    <span
      aria-hidden
      className="pointer-events-none absolute inset-0 rounded-full"
      style={{
        backgroundColor: colour,
        opacity: "calc(0.45 - var(--map-pulse, 0) * 0.35)",
        transform: "scale(calc(1 + var(--map-pulse, 0) * 0.6))",
      }}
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
      className="absolute left-0 top-0 flex size-5 items-center justify-center overflow-hidden rounded-full border border-red-500 bg-black/80"
      style={{ x, y, zIndex: stackOrder(marker) }}
    >
      {icon ? <img src={icon} alt="" className="size-full opacity-70 grayscale" /> : <span className="size-2 rounded-full bg-red-500" />}
      <span aria-hidden className="absolute inset-0 flex items-center justify-center text-sm font-black leading-none text-red-500">
        ×
      </span>
    </motion.div>
  );
}, sameMarker);

const Marker = memo(function Marker({ marker, icon, side }: MarkerProps) {
  const { left, top, x, y } = offsets(marker, side, 16);
  const id = marker.participantId ?? 0;
  const colour = colourOfParticipant(id);
  const highlighted = marker.isHighlighted;
  const dead = marker.type === "kill";
  const objective = marker.type === "objective";
  const building = marker.type === "building";
  const border = objective ? "#A855F7" : building ? "#F59E0B" : dead ? "#EF4444" : colour;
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
      {(objective || building) && <Pulse colour={objective ? "#A855F7" : "#F59E0B"} />}
      {marker.type === "participant" && highlighted && <Pulse colour={colour} />}
      {marker.type === "participant" && (
        <motion.span
          aria-hidden
          className="pointer-events-none absolute inset-0 rounded-full border-2"
          style={{ borderColor: colour }}
          initial={{ scale: 0.6, opacity: 0.9 }}
          animate={{ scale: 2.8, opacity: 0 }}
          transition={{ duration: 1.2, ease: "easeOut" }}
        />
      )}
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
        <svg viewBox="0 0 36 36" className="pointer-events-none absolute -inset-0.5 -rotate-90" aria-hidden>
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
  const side = useSide(ref);
  return (
    <div ref={ref} data-slot="timeline-map" data-playing={playing || undefined} className="group relative aspect-square w-full overflow-hidden border border-line bg-black">
      {playing && <DecorLoops target={ref} />}
      <img src={mapImageUrl()} alt="" className="absolute inset-0 size-full opacity-90 transition-opacity group-hover:opacity-100" />
      <div aria-hidden className="pointer-events-none absolute inset-0 bg-gradient-to-t from-black/60 via-transparent to-transparent" />
      <div
        aria-hidden
        className="pointer-events-none absolute inset-0"
        style={{
          backgroundImage:
            "linear-gradient(to right, rgb(255 255 255 / 0.05) 1px, transparent 1px), linear-gradient(to bottom, rgb(255 255 255 / 0.05) 1px, transparent 1px)",
          backgroundSize: `${100 / 6}% ${100 / 6}%`,
        }}
      />
      <div
        aria-hidden
        className="pointer-events-none absolute inset-0"
        style={{
          backgroundImage: "repeating-linear-gradient(to bottom, rgb(255 255 255 / 0.035) 0 1px, transparent 1px 3px)",
          backgroundPositionY: "calc(var(--map-scan, 0) * 1px)",
        }}
      />
      <div aria-hidden className="pointer-events-none absolute inset-0 bg-primary" style={{ opacity: "var(--map-tint, 0.05)" }} />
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
