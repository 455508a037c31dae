// The static-data version and locale rules shared by every address builder.
export const DEFAULT_STATIC_DATA_VERSION = "14.5.1";

// Versions go into address paths: only digits separated by single dots are accepted.
const VERSION_PATTERN = /^\d+(\.\d+)*$/;

export function isStaticDataVersion(value: unknown): value is string {
  return typeof value === "string" && value.length <= 32 && VERSION_PATTERN.test(value);
}

// The version an address uses: the one given when it is a version, else the default.
export function addressVersion(version?: string | null): string {
  return isStaticDataVersion(version) ? version : DEFAULT_STATIC_DATA_VERSION;
}

export type StaticDataLocale = "es_MX" | "en_US";

export function staticDataLocale(language: string | null | undefined): StaticDataLocale {
  return language === "es" ? "es_MX" : "en_US";
}
