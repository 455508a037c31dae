// Every page-logic test starts from an empty document and empty local storage.
import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";
import { scaled } from "./e2e/harness/deadline";

// Waits for a state (findBy…, waitFor) end at a deadline generous enough for a busy machine; a
// passing test never waits it out. QM_TEST_TIME_SCALE stretches it, as it does the flows'.
configure({ asyncUtilTimeout: scaled(30_000) });

afterEach(() => {
  cleanup();
  localStorage.clear();
});
