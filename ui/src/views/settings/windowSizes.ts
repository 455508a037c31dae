// The main-window sizes the settings offer, as "{width}x{height}" in logical pixels.
export const WINDOW_SIZES: readonly { value: string; label: string }[] = [
  { value: "1280x800", label: "1280 × 800" },
  { value: "1366x768", label: "1366 × 768" },
  { value: "1440x900", label: "1440 × 900" },
  { value: "1600x900", label: "1600 × 900" },
  { value: "1920x1080", label: "1920 × 1080 (Full HD)" },
  { value: "2560x1440", label: "2560 × 1440 (2K)" },
];

export function parseWindowSize(value: string): { width: number; height: number } {
  const [width, height] = value.split("x").map((part) => Number.parseInt(part, 10));
  return { width, height };
}
