// A translation tree: nested objects whose leaves are the texts. A key is the
// dotted path of a leaf, such as "settings.updater.install".
export interface TranslationTree {
  readonly [key: string]: string | TranslationTree;
}
