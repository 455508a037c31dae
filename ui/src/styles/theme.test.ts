import { describe, expect, it } from "vitest";

// The page's types know no Node modules; the test reads the style sheet as it is written,
// before the style framework compiles it.
const fsModule = "node:fs";
const { readFileSync } = (await import(/* @vite-ignore */ fsModule)) as {
  readFileSync: (path: string, encoding: "utf8") => string;
};
const here = (import.meta as unknown as { dirname: string }).dirname;
const css = readFileSync(`${here}/index.css`, "utf8").replace(/\/\*[\s\S]*?\*\//g, "");

// Every block that starts with `opening` (braces balanced): its body and its whole extent.
function spans(source: string, opening: RegExp) {
  const found: { body: string; from: number; to: number }[] = [];
  for (const match of source.matchAll(opening)) {
    const start = source.indexOf("{", match.index!) + 1;
    let depth = 1;
    let end = start;
    while (depth > 0) {
      if (source[end] === "{") depth++;
      if (source[end] === "}") depth--;
      end++;
    }
    found.push({ body: source.slice(start, end - 1), from: match.index!, to: end });
  }
  return found;
}

const blocks = (source: string, opening: RegExp) => spans(source, opening).map((span) => span.body);

function withoutBlocks(source: string, opening: RegExp): string {
  let result = source;
  for (const span of spans(source, opening).reverse()) {
    result = result.slice(0, span.from) + result.slice(span.to);
  }
  return result;
}

function declarations(block: string): Map<string, string> {
  const result = new Map<string, string>();
  for (const match of block.matchAll(/(--[\w-]+)\s*:\s*([^;]+);/g))
    result.set(match[1], match[2].trim());
  return result;
}

const MIX_SUPPORT = /@supports\s*\(color:\s*color-mix/g;
const supported = blocks(css, MIX_SUPPORT).join("\n");
const withoutSupports = withoutBlocks(css, MIX_SUPPORT);
const rootTokens = declarations(blocks(withoutSupports, /^:root\s*/gm)[0]);
const mixedTokens = declarations(blocks(supported, /:root\s*/g).join("\n"));
const themeNames = declarations(blocks(css, /@theme inline\s*/g)[0]);

describe("theme tokens", () => {
  it("never mix colours outside an @supports block, so old web views keep plain colours", () => {
    expect(withoutSupports).not.toMatch(/color-mix/);
    for (const [name] of mixedTokens) expect(rootTokens.has(name), name).toBe(true);
  });

  it.each([
    ["--hairline", "var(--brand-accent)"],
    ["--hairline-strong", "var(--brand-accent)"],
    ["--sidebar-glow", "var(--brand-accent)"],
    ["--indicator-kda-muted", "var(--indicator-kda-foreground)"],
  ])("%s falls back to the unmixed colour", (name, plain) => {
    expect(rootTokens.get(name)).toBe(plain);
    expect(mixedTokens.get(name)).toMatch(/^color-mix\(in oklch,/);
  });

  it("makes every colour token a colour name of the style framework", () => {
    // Shadows (values with lengths) and the radius are not colours.
    const colours = [...rootTokens]
      .filter(([, value]) => !/\dpx/.test(value))
      .map(([name]) => name);
    expect(colours).toContain("--sidebar-glow");
    expect(colours.length).toBeGreaterThan(80);
    for (const name of colours) {
      expect(themeNames.get(`--color-${name.slice(2)}`), name).toBe(`var(${name})`);
    }
  });

  it("makes every corner square", () => {
    expect(rootTokens.get("--radius")).toBe("0px");
    const theme = declarations(blocks(css, /@theme\s*\{/g).join("\n"));
    const radii = [...theme].filter(([name]) => name.startsWith("--radius"));
    expect(radii.length).toBeGreaterThanOrEqual(9);
    for (const [name, value] of radii) expect(value, name).toBe("0px");
  });

  it.each(["--font-sans", "--font-mono", "--font-heading", "--font-display", "--font-rank"])(
    "%s ends in a system font",
    (name) => {
      const theme = declarations(blocks(css, /@theme\s*\{/g).join("\n"));
      expect(theme.get(name)).toMatch(/, (sans-serif|monospace)$/);
    },
  );
});
