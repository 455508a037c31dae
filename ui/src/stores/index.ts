// The two persisted stores and the region list. `uiStore` lives only on the main page; the
// overlay imports `appStore` and the regions from their own modules.
export * from "./appStore";
export * from "./uiStore";
export * from "./regions";
