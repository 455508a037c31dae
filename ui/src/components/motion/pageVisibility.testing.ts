// Tests drive the page's visibility by hand: jsdom's document is always "visible".
import { act } from "@testing-library/react";

let visibility: DocumentVisibilityState = "visible";
Object.defineProperty(document, "visibilityState", { configurable: true, get: () => visibility });

/** Sets the page's visibility and tells the page, as the browser does. */
export const setVisibility = (next: DocumentVisibilityState) =>
  act(() => {
    visibility = next;
    document.dispatchEvent(new Event("visibilitychange"));
  });

/** Back to a shown page, without telling it (for the end of a test). */
export function resetVisibility() {
  visibility = "visible";
}
