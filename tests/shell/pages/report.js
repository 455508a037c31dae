// Test pages tell the test what they saw through a program command, over the real bridge.
import { callCommand } from "/bridge.js";

export const report = (key, value) => callCommand("report", { key, value: String(value) });

export const settle = (promise) =>
  promise.then(
    (value) => `ok:${JSON.stringify(value)}`,
    (error) => `rejected:${typeof error}:${error}`,
  );
