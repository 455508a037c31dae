import { RuleTester } from "eslint";
import tseslint from "typescript-eslint";
import { afterAll, describe, it } from "vitest";
import rule from "./no-literal-text.js";

RuleTester.afterAll = afterAll;
RuleTester.describe = describe;
RuleTester.it = it;
RuleTester.itOnly = it.only;

const tester = new RuleTester({
  languageOptions: {
    parser: tseslint.parser,
    parserOptions: { ecmaFeatures: { jsx: true } },
  },
});

const options = [{ units: ["ms", "px", "LP"] }];
const valid = (code) => ({ code, options });
const invalid = (code, text) => ({
  code,
  options,
  errors: [{ messageId: "literal", data: { text } }],
});

tester.run("no-literal-text", rule, {
  valid: [
    valid(`<p>{t("common.loading")}</p>`),
    valid(`<p>{value}%</p>`),
    valid(`<p>{ms}ms · {px}px — 12 / 3</p>`),
    valid(`<p>{lp} LP</p>`),
    valid(`<p>( {a} ) → {b}</p>`),
    valid(`<img alt="" src="x.png" />`),
    valid(`<p className="text-sm uppercase" data-slot="name">{name}</p>`),
    valid(`<button aria-label={t("common.close")} />`),
    valid(`<p>{cond ? a : b}</p>`),
  ],
  invalid: [
    invalid(`<p>Cargando campeones...</p>`, "Cargando campeones..."),
    invalid(`<p>{"Limpiar Filtros"}</p>`, "Limpiar Filtros"),
    invalid("<p>{`Ayuda ${x}`}</p>", "Ayuda"),
    invalid(`<button aria-label="Volver" />`, "Volver"),
    invalid(`<button title={"Cerrar"} />`, "Cerrar"),
    invalid(`<input placeholder="Buscar..." />`, "Buscar..."),
    invalid(`<p>{n} W Streak</p>`, "W Streak"),
    invalid(`<>Imbatible</>`, "Imbatible"),
    invalid(`<p>Año</p>`, "Año"),
  ],
});
