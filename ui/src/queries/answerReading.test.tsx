import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeShell } from "../../e2e/fake-shell.mjs";
import { useHistory } from "./useHistory";
import { useMatchTimeline } from "./useTimeline";
import { useTimelineAnimation } from "./useTimelineAnimation";

// A query whose answer is no record fails, as a call that failed does: the views show their
// error (or, for the animation, the replay's fallback) instead of waiting for data for ever.

const shell = installFakeShell(window);
afterEach(() => shell.reset());

const Status = ({ status }: { status: string }) => <p data-testid="status">{status}</p>;
const HistoryStatus = () => <Status status={useHistory("la1", "puuid-1").status} />;
const TimelineStatus = () => <Status status={useMatchTimeline("la1", "LA1_1", true).status} />;
const AnimationStatus = () => <Status status={useTimelineAnimation("la1", "LA1_1").status} />;

const hooks = {
  get_history: HistoryStatus,
  get_match_timeline: TimelineStatus,
  get_timeline_animation: AnimationStatus,
} as const;

function renderQuery(command: keyof typeof hooks) {
  // No retries: what is checked is how the answer is read, not the library's retry policy.
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const Query = hooks[command];
  render(
    <QueryClientProvider client={client}>
      <Query />
    </QueryClientProvider>,
  );
}

const commands = Object.keys(hooks) as (keyof typeof hooks)[];
const notRecords: [string, unknown][] = [
  ["null", null],
  ["a text", "timeline"],
  ["a list", [{ frames: [] }]],
  ["a number", 5],
];

describe("answers read in the query function", () => {
  it.each(
    commands.flatMap((command) =>
      notRecords.map(([name, value]) => [command, name, value] as const),
    ),
  )(
    "%s: %s fails",
    async (command, _name, value) => {
      shell.script(command, { value });
      renderQuery(command);
      expect(await screen.findByText("error", {}, { timeout: 30_000 })).toBeTruthy();
    },
    60_000,
  );

  it.each(commands)(
    "%s: an empty record is an answer",
    async (command) => {
      shell.script(command, { value: {} });
      renderQuery(command);
      expect(await screen.findByText("success", {}, { timeout: 30_000 })).toBeTruthy();
    },
    60_000,
  );
});
