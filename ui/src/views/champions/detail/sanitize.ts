// Ability descriptions of the static-data service are outside markup. They are parsed as the
// content of a template element (inert: nothing in it loads, runs or fires events) and rebuilt as a tree of plain text and a few formatting elements: the line
// break and the emphasis elements are kept without any attribute, the game's own tags (and any
// other unknown element) give way to their text, and elements whose content is code, style or
// embedded media are dropped whole. Nothing of the input reaches the page as markup.

export type FormatTag = "br" | "b" | "strong" | "i" | "em" | "u";
export type RichNode = string | { tag: FormatTag; children: RichNode[] };

const KEPT = new Set<string>(["br", "b", "strong", "i", "em", "u"]);
const DROPPED = new Set<string>([
  "script",
  "style",
  "template",
  "noscript",
  "iframe",
  "frame",
  "frameset",
  "object",
  "embed",
  "svg",
  "math",
  "textarea",
  "title",
  "link",
  "meta",
  "base",
  "img",
  "picture",
  "video",
  "audio",
  "source",
  "track",
  "canvas",
  "input",
  "select",
  "option",
  "head",
]);

function convert(node: Node, out: RichNode[]) {
  if (node.nodeType === Node.TEXT_NODE) {
    const value = node.nodeValue ?? "";
    if (value === "") return;
    const last = out[out.length - 1];
    if (typeof last === "string") out[out.length - 1] = last + value;
    else out.push(value);
    return;
  }
  if (node.nodeType !== Node.ELEMENT_NODE) return; // comments, processing instructions
  const tag = (node as Element).localName.toLowerCase();
  if (DROPPED.has(tag)) return;
  if (KEPT.has(tag)) {
    const children: RichNode[] = [];
    if (tag !== "br") node.childNodes.forEach((child) => convert(child, children));
    out.push({ tag: tag as FormatTag, children });
    return;
  }
  node.childNodes.forEach((child) => convert(child, out));
}

// Every tag loses its attributes before the markup meets a parser, so no event handler or
// address is ever set, not even on the inert copy (the browser would otherwise report each
// handler against the page's content policy). A ">" inside a quoted value ends the tag early;
// the rest becomes text, never an attribute.
const TAG = /<(\/?[a-zA-Z][^\s/>]*)[^>]*>/g;

/** The description as a tree of text and formatting elements. */
export function sanitizeDescription(markup: unknown): RichNode[] {
  if (typeof markup !== "string" || markup === "") return [];
  const template = document.createElement("template");
  template.innerHTML = markup.replace(TAG, "<$1>");
  const out: RichNode[] = [];
  template.content.childNodes.forEach((child) => convert(child, out));
  return out;
}
