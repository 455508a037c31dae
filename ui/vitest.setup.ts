// Every page-logic test starts from an empty document and empty local storage.
import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";

// Waits for a state (findBy…, waitFor) end at a deadline generous enough for a busy machine; a
// passing test never waits it out.
configure({ asyncUtilTimeout: 30_000 });

afterEach(() => {
  cleanup();
  localStorage.clear();
});
