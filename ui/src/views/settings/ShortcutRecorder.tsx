import { useEffect, useId, useRef, useState } from "react";
import { Keyboard } from "lucide-react";
import { Button } from "../../components/Button";
import {
  isModifierKey,
  pendingText,
  PROMPT_COMBINATION,
  PROMPT_IDLE,
  RECORDING_HINT,
  shortcutText,
} from "./shortcutText";

export interface ShortcutRecorderProps {
  value: string;
  // A newly recorded shortcut; not called when a recording is cancelled.
  onChange: (shortcut: string) => void;
  // The id of the element that names this recorder.
  labelledBy?: string;
}

// A button that records one key combination. While recording it takes every key of the window
// before anything else (the dialog's Escape included) and stops the browser's own handling.
export function ShortcutRecorder({ value, onChange, labelledBy }: ShortcutRecorderProps) {
  const [recording, setRecording] = useState(false);
  const [pending, setPending] = useState(PROMPT_COMBINATION);
  const root = useRef<HTMLDivElement | null>(null);
  const textId = useId();
  const changed = useRef(onChange);
  changed.current = onChange;

  useEffect(() => {
    if (!recording) return;
    const onKey = (event: KeyboardEvent) => {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (isModifierKey(event.key)) {
        setPending(pendingText(event));
        return;
      }
      if (event.type !== "keydown") return;
      setRecording(false);
      if (event.key !== "Escape") changed.current(shortcutText(event));
    };
    const onMouseDown = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node | null)) setRecording(false);
    };
    // Capturing on the window runs before any listener of the document or its elements.
    window.addEventListener("keydown", onKey, true);
    window.addEventListener("keyup", onKey, true);
    window.addEventListener("mousedown", onMouseDown, true);
    return () => {
      window.removeEventListener("keydown", onKey, true);
      window.removeEventListener("keyup", onKey, true);
      window.removeEventListener("mousedown", onMouseDown, true);
    };
  }, [recording]);

  const toggle = () => {
    setPending(PROMPT_COMBINATION);
    setRecording((current) => !current);
  };

  return (
    <div ref={root} className="flex flex-col gap-1.5">
      <Button
        type="button"
        variant={recording ? "default" : "outline"}
        aria-labelledby={labelledBy ? `${labelledBy} ${textId}` : undefined}
        aria-pressed={recording}
        data-recording={recording || undefined}
        onClick={toggle}
        className="w-full justify-start font-mono text-xs"
      >
        <Keyboard aria-hidden />
        <span id={textId} data-slot="shortcut-text" className="truncate">
          {recording ? pending : value || PROMPT_IDLE}
        </span>
      </Button>
      {recording && <p className="text-2xs text-muted-foreground">{RECORDING_HINT}</p>}
    </div>
  );
}
