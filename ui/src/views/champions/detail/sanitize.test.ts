import { describe, expect, it } from "vitest";
import { sanitizeDescription, type RichNode } from "./sanitize";

// The tree written back as markup, to compare whole results at a glance.
const markup = (nodes: RichNode[]): string =>
  nodes
    .map((node) =>
      typeof node === "string"
        ? node
        : node.tag === "br"
          ? "<br>"
          : `<${node.tag}>${markup(node.children)}</${node.tag}>`,
    )
    .join("");

describe("ability description sanitiser", () => {
  it.each([
    ["plain text", "Deals damage.", "Deals damage."],
    [
      "line breaks and emphasis kept",
      "A<br><br>B <b>bold</b> <i>it</i> <em>e</em> <strong>s</strong> <u>u</u>",
      "A<br><br>B <b>bold</b> <i>it</i> <em>e</em> <strong>s</strong> <u>u</u>",
    ],
    [
      "game tags unwrapped",
      "Deals <magicDamage>80 magic damage</magicDamage> and <status>stuns</status>.",
      "Deals 80 magic damage and stuns.",
    ],
    [
      "attributes dropped from kept elements",
      '<b class="x" style="color:red" onclick="alert(1)">hit</b>',
      "<b>hit</b>",
    ],
    [
      "font and span unwrapped",
      '<font color="#ff0000">red</font> <span class="a">s</span>',
      "red s",
    ],
    ["script removed with its content", "a<script>alert(1)</script>b", "ab"],
    ["style removed with its content", "a<style>body{display:none}</style>b", "ab"],
    ["image with a handler removed", 'a<img src=x onerror="alert(1)">b', "ab"],
    ["javascript link unwrapped to text", '<a href="javascript:alert(1)">click</a>', "click"],
    [
      "iframe and svg removed",
      '<iframe src="https://x"></iframe><svg onload="alert(1)"><text>t</text></svg>ok',
      "ok",
    ],
    [
      "nested unknown inside kept",
      "<b><magicDamage>x</magicDamage><script>y</script></b>",
      "<b>x</b>",
    ],
    ["comments dropped", "a<!-- <b>c</b> -->b", "ab"],
    [
      "text that looks like markup after decoding stays text",
      "&lt;script&gt;alert(1)&lt;/script&gt;",
      "<script>alert(1)</script>",
    ],
    ["br children ignored", "<br>x</br>", "<br>x<br>"],
    [
      "a '>' inside a quoted value ends the tag; the rest is text",
      '<b title="a>b" onclick="x()">c</b>',
      '<b>b" onclick="x()"&gt;c</b>'.replace("&gt;", ">"),
    ],
    [
      "slash-separated attributes dropped",
      "<img/src=x/onerror=alert(1)>ok<B/ONCLICK=x>b</B>",
      "ok<b>b</b>",
    ],
    ["a tag hidden in a comment is dropped with it", "a<!--<img src=x onerror=alert(1)>-->b", "ab"],
  ])("%s", (_name, input, expected) => {
    expect(markup(sanitizeDescription(input))).toBe(expected);
  });

  it("gives nothing for an absent or non-text description", () => {
    expect(sanitizeDescription(undefined)).toEqual([]);
    expect(sanitizeDescription(42)).toEqual([]);
    expect(sanitizeDescription("")).toEqual([]);
  });

  it("a decoded '<script>' is a text node, never an element", () => {
    const nodes = sanitizeDescription("&lt;img src=x onerror=alert(1)&gt;");
    expect(nodes).toEqual(["<img src=x onerror=alert(1)>"]);
  });
});
