import { beforeEach, describe, expect, it } from "vitest";
import { installFakeShell, type FakeReply } from "../../e2e/fake-shell.mjs";
import { checkForUpdate, downloadAndInstall, type DownloadEvent } from "./updater";

const shell = installFakeShell(window);

beforeEach(() => {
  shell.reset();
  shell.script("updater:check", undefined as unknown as FakeReply);
  shell.script("updater:download_and_install", undefined as unknown as FakeReply);
});

const sendOnChannel = (channel: unknown, message: unknown) =>
  document.dispatchEvent(
    new CustomEvent("quillmere:channel", { detail: JSON.stringify({ channel, message }) }),
  );

describe("checkForUpdate", () => {
  it.each([
    ["no update", null, null],
    [
      "an update",
      { version: "0.2.0", date: "2025-03-01T10:00:00Z", notes: "Notas" },
      { version: "0.2.0", date: "2025-03-01T10:00:00Z", notes: "Notas" },
    ],
    [
      "an update without date and notes",
      { version: "0.2.0", date: null, notes: null },
      { version: "0.2.0", date: null, notes: null },
    ],
  ])("reads %s", async (_, value, expected) => {
    shell.script("updater:check", { value });
    expect(await checkForUpdate()).toEqual(expected);
  });

  it("passes a rejection's text on", async () => {
    shell.script("updater:check", {
      error: "Could not fetch a valid release JSON from the remote",
    });
    await expect(checkForUpdate()).rejects.toBe(
      "Could not fetch a valid release JSON from the remote",
    );
  });
});

describe("downloadAndInstall", () => {
  const progress: DownloadEvent[] = [
    { event: "Started", data: { content_length: 300 } },
    { event: "Progress", data: { chunk_length: 100 } },
    { event: "Progress", data: { chunk_length: 200 } },
    { event: "Finished", data: null },
  ];

  it("asks for the version without a channel when nobody wants the progress", async () => {
    shell.script("updater:download_and_install", { value: null, channel: progress });
    await downloadAndInstall("0.2.0");
    expect(shell.callsTo("updater:download_and_install").map((c) => c.args)).toEqual([
      { version: "0.2.0", channel: null },
    ]);
  });

  it("hands its own channel's messages over in order and stops listening at the reply", async () => {
    shell.script("updater:download_and_install", { value: null, delayMs: 20, channel: progress });
    const seen: DownloadEvent[] = [];
    const running = downloadAndInstall("0.2.0", (event) => seen.push(event));
    const channel = shell.callsTo("updater:download_and_install")[0].args.channel;
    expect(Number.isSafeInteger(channel)).toBe(true);
    // Another download's channel, and messages that are no progress, are not ours.
    sendOnChannel((channel as number) + 1, progress[1]);
    sendOnChannel(channel, { event: "Paused", data: null });
    sendOnChannel(channel, { event: "Progress", data: {} });
    await running;
    sendOnChannel(channel, progress[1]);
    expect(seen).toEqual(progress);
  });

  it("reads a download of unknown length", async () => {
    shell.script("updater:download_and_install", {
      value: null,
      channel: [
        { event: "Started", data: { content_length: null } },
        { event: "Finished", data: null },
      ],
    });
    const seen: DownloadEvent[] = [];
    await downloadAndInstall("0.2.0", (event) => seen.push(event));
    expect(seen).toEqual([
      { event: "Started", data: { content_length: null } },
      { event: "Finished", data: null },
    ]);
  });

  it("gives each download a channel of its own and stops listening after a rejection", async () => {
    shell.script("updater:download_and_install", {
      error: "no update to version 0.9.0 has been found by a check; check for updates first",
    });
    const seen: DownloadEvent[] = [];
    await expect(downloadAndInstall("0.9.0", (event) => seen.push(event))).rejects.toBe(
      "no update to version 0.9.0 has been found by a check; check for updates first",
    );
    await expect(downloadAndInstall("0.9.0", () => undefined)).rejects.toBeTypeOf("string");
    const [first, second] = shell
      .callsTo("updater:download_and_install")
      .map((c) => c.args.channel);
    expect(second).not.toBe(first);
    sendOnChannel(first, progress[3]);
    expect(seen).toEqual([]);
  });
});
