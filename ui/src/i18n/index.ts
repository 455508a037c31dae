import i18next, { type i18n } from "i18next";
import LanguageDetector from "i18next-browser-languagedetector";
import { initReactI18next } from "react-i18next";
import { en } from "./en";
import { es } from "./es";

export type { TranslationTree } from "./types";

/** Interface languages, the default first. */
export const languages = ["es", "en"] as const;
export type Language = (typeof languages)[number];

/** Spanish is both the default and the fallback of every lookup. */
const fallbackLanguage: Language = "es";

/** One namespace, "translation", per language. */
export const resources = {
  es: { translation: es },
  en: { translation: en },
} as const;

/**
 * Initialises a translation instance: both trees, Spanish fallback, values
 * inserted without escaping (views render texts as plain text), and the
 * language detected from the library's own cache in local storage, then from
 * the browser's languages. No list of supported languages is set, so a
 * detected code such as "en-US" stays active as it is and resolves to the
 * English tree, and a code without a tree falls back to Spanish. Every
 * language change is written back to the cache, which is how the overlay page
 * learns the language the main page last chose.
 *
 * Runs synchronously: the resources are bundled, so texts are available as
 * soon as this returns. An instance that is already initialised is returned
 * unchanged.
 */
export function initTranslations(instance: i18n = i18next): i18n {
  if (instance.isInitialized) return instance;
  instance
    .use(LanguageDetector)
    .use(initReactI18next)
    .init({
      resources,
      fallbackLng: fallbackLanguage,
      interpolation: { escapeValue: false },
      detection: {
        order: ["localStorage", "navigator"],
        lookupLocalStorage: "i18nextLng",
        caches: ["localStorage"],
      },
      showSupportNotice: false,
    });
  return instance;
}

/**
 * The single translation instance of the page, initialised when this module
 * is first imported. Views use react-i18next's `useTranslation`; code outside
 * views calls `t` on this instance; the interface store applies its stored
 * language with `changeLanguage`.
 */
const translations = initTranslations();
export default translations;
