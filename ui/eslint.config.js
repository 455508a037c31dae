// Lint for the pages: the language's and React's correctness rules, the checks that catch
// unsafe use of outside data (no markup injection, no dynamic code), and the layers of src/.
import { readdirSync } from "node:fs";
import js from "@eslint/js";
import { createNodeResolver, importX } from "eslint-plugin-import-x";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import noLiteralText from "./eslint/no-literal-text.js";
import tseslint from "typescript-eslint";

const folders = (path) =>
  readdirSync(new URL(path, import.meta.url), { withFileTypes: true })
    .filter((entry) => entry.isDirectory())
    .map((entry) => entry.name);
const views = folders("./src/views");

// Lower layers never import higher ones. The application composes the views; a view borrows
// only from the shared folders, never from another view, so each stays its own chunk.
const below = (folder, ...higher) => ({
  target: `./src/${folder}`,
  from: higher.map((name) => `./src/${name}`),
  message: `${folder}/ sits below ${higher.join(", ")}.`,
});
const SHARED_ABOVE = ["views", "app", "overlay"];
const layerZones = [
  below(
    "core",
    "stores",
    "static-data",
    "i18n",
    "queries",
    "components",
    "layout",
    ...SHARED_ABOVE,
  ),
  below("stores", "static-data", "queries", "components", "layout", ...SHARED_ABOVE),
  below("static-data", "queries", "components", "layout", ...SHARED_ABOVE),
  below("i18n", "queries", "components", "layout", ...SHARED_ABOVE),
  below("queries", "layout", ...SHARED_ABOVE),
  below("components", "layout", ...SHARED_ABOVE),
  below("layout", ...SHARED_ABOVE),
  below("overlay", "views", "app"),
  below("views", "app"),
  ...views.map((view) => ({
    target: `./src/views/${view}`,
    from: "./src/views",
    except: [`./${view}`],
    message: "Views never import each other; move what they share to a shared folder.",
  })),
];

export default tseslint.config(
  { ignores: ["dist/", "node_modules/", "fixtures/**/*.json"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx,mts,mjs,js}"],
    languageOptions: {
      ecmaVersion: 2023,
      sourceType: "module",
      globals: { ...globals.browser, ...globals.node },
    },
    plugins: { "react-hooks": reactHooks },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "warn",
      "no-eval": "error",
      "no-implied-eval": "error",
      "no-new-func": "error",
      "no-restricted-syntax": [
        "error",
        {
          selector: "JSXAttribute[name.name='dangerouslySetInnerHTML']",
          message: "Pages never insert markup as text; build elements instead.",
        },
      ],
      "@typescript-eslint/no-unused-vars": [
        "error",
        { argsIgnorePattern: "^_", varsIgnorePattern: "^_" },
      ],
    },
  },
  {
    files: ["src/**/*.{ts,tsx}"],
    plugins: { "import-x": importX },
    settings: {
      "import-x/extensions": [".ts", ".tsx", ".mjs", ".js"],
      "import-x/parsers": { "@typescript-eslint/parser": [".ts", ".tsx"] },
      "import-x/resolver-next": [
        createNodeResolver({ extensions: [".ts", ".tsx", ".mjs", ".js"] }),
      ],
    },
    rules: {
      "import-x/no-cycle": "error",
      "import-x/no-restricted-paths": ["error", { zones: layerZones }],
    },
  },
  {
    files: ["src/**/*.tsx"],
    ignores: ["src/**/*.test.tsx"],
    plugins: { quillmere: { rules: { "no-literal-text": noLiteralText } } },
    rules: {
      // Units and the game's own abbreviations read the same in both languages; the product name
      // is a name.
      "quillmere/no-literal-text": [
        "error",
        {
          units: [
            ...["ms", "px", "s", "m", "k", "x", "v", "pts", "hrs", "LP", "KDA", "CS/M", "CS", "WR"],
            ...[
              "DMG",
              "TF",
              "SoloQ",
              "g",
              "W",
              "L",
              "G",
              "P",
              "M",
              "A",
              "Q",
              "Quillmere",
              "Quill",
              "mere",
            ],
          ],
        },
      ],
    },
  },
  {
    // The browser flows' harness functions are not React hooks, whatever their names.
    files: ["e2e/**"],
    rules: { "react-hooks/rules-of-hooks": "off" },
  },
);
