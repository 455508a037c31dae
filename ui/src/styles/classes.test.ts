import { describe, expect, it } from "vitest";

// The page's types know no Node modules; the test reads the sources as they are written.
const fsModule = "node:fs";
const { readdirSync, readFileSync } = (await import(/* @vite-ignore */ fsModule)) as {
  readdirSync: (path: string, options: { recursive: true }) => string[];
  readFileSync: (path: string, encoding: "utf8") => string;
};
const src = `${(import.meta as unknown as { dirname: string }).dirname}/..`;
const sources = readdirSync(src, { recursive: true })
  // This file names the forbidden forms on purpose.
  .filter((path) => /\.tsx?$/.test(path) && !path.endsWith("classes.test.ts"))
  .map((path) => ({ path, text: readFileSync(`${src}/${path}`, "utf8") }));

// The framework's own colour scales, and font sizes written in pixels inside a class name.
const PALETTE =
  /(?<![\w-])(?:[\w-]+:)*[a-z]+(?:-[a-z]+)*-(?:slate|gray|zinc|neutral|stone|red|orange|amber|yellow|lime|green|emerald|teal|cyan|sky|blue|indigo|violet|purple|fuchsia|pink|rose)-(?:50|[1-9]00|950)(?![\w-])/g;
const PIXEL_TEXT = /(?<![\w-])(?:[\w-]+:)*text-\[\d+(?:\.\d+)?px\]/g;

function uses(pattern: RegExp) {
  return sources.flatMap(({ path, text }) =>
    text
      .split("\n")
      .flatMap((line, index) =>
        [...line.matchAll(pattern)].map((m) => `${path}:${index + 1} ${m[0]}`),
      ),
  );
}

describe("class names take colours and small sizes from the theme", () => {
  it("reads the sources", () => {
    expect(sources.length).toBeGreaterThan(100);
  });

  it.each([
    ["a colour of the framework's palette", PALETTE],
    ["a text size in pixels", PIXEL_TEXT],
  ])("no class names %s", (_, pattern) => {
    expect(uses(pattern)).toEqual([]);
  });

  const FORMS = { palette: PALETTE, "pixel text": PIXEL_TEXT };
  it.each<[string, keyof typeof FORMS, boolean]>([
    ["text-red-400", "palette", true],
    ["hover:bg-emerald-500/20", "palette", true],
    ["border-l-purple-500", "palette", true],
    ["from-rose-700", "palette", true],
    ["text-error-400", "palette", false],
    ["bg-success/20", "palette", false],
    ["text-[10px]", "pixel text", true],
    ["md:text-[11.5px]", "pixel text", true],
    ["text-3xs", "pixel text", false],
    ["h-[10px]", "pixel text", false],
  ])("%s as %s: caught %s", (name, form, caught) => {
    expect([...name.matchAll(FORMS[form])].length > 0).toBe(caught);
  });
});
