import type { SVGProps } from "react";

// Three bars on one base line, in the current text colour.
export function CombatGlyph(props: SVGProps<SVGSVGElement>) {
  return (
    <svg viewBox="0 0 24 24" width={24} height={24} fill="currentColor" aria-hidden {...props}>
      <rect x={3} y={13} width={5} height={7} rx={1} opacity={0.45} />
      <rect x={9.5} y={5} width={5} height={15} rx={1} />
      <rect x={16} y={9} width={5} height={11} rx={1} opacity={0.72} />
    </svg>
  );
}
