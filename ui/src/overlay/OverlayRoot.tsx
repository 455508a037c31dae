// The overlay page's root: its panels join here with the overlay's own issue.
export function OverlayRoot() {
  return null;
}
