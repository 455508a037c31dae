// The web-font style sheet is linked for no medium at first, so the first screen never waits for
// the font service (which may be slow or out of reach); once that screen is drawn the sheet
// applies, and the faces swap in as they arrive.
export function applyWebFonts(root: ParentNode = document): void {
  for (const link of root.querySelectorAll<HTMLLinkElement>("link[data-web-fonts]"))
    link.media = "all";
}

// After the first frame has been drawn.
export function applyWebFontsAfterFirstFrame(): void {
  requestAnimationFrame(() => setTimeout(() => applyWebFonts(), 0));
}
