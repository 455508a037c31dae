import type { es } from "./es";

// Lookups are checked against the Spanish tree: `t` accepts only its keys.
declare module "i18next" {
  interface CustomTypeOptions {
    defaultNS: "translation";
    resources: { translation: typeof es };
  }
}
