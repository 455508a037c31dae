// How long each kind of answer stays fresh, in one scale for every query module.
export const MINUTE = 60_000;
export const HOUR = 60 * MINUTE;
export const DAY = 24 * HOUR;
