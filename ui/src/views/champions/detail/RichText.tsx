import { createElement, Fragment, type ReactNode } from "react";
import type { RichNode } from "./sanitize";

// Draws a sanitised tree as React elements: text stays text, elements carry no attribute.
export function RichText({ nodes }: { nodes: readonly RichNode[] }): ReactNode {
  return nodes.map((node, index) =>
    typeof node === "string" ? (
      <Fragment key={index}>{node}</Fragment>
    ) : node.tag === "br" ? (
      <br key={index} />
    ) : (
      createElement(node.tag, { key: index }, <RichText nodes={node.children} />)
    ),
  );
}
