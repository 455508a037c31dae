// Static game data: versions and locales, address builders, asset ids, roles and the shared
// document queries. The account emblem hook lives in ./soloQueueEmblem (main page only).
export * from "./version";
export * from "./assetIds";
export * from "./roles";
export * from "./urls";
export * from "./documents";
export * from "./pageEmblems";
export * from "./queries";
export type * from "./types";
