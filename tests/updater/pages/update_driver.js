// Drives the update road the settings view takes, through the real bridge: the version, a
// check, the download and install with its progress channel, and the restart. Every step is a
// console line the test reads.
import { getVersion, relaunch } from "/bridge.js";

const log = (text) => console.log(`quillmere:update ${text}`);

// Updater operations travel like every shell call; their ids stay clear of the bridge module's.
let nextId = 1_000_000_000;
const waiting = new Map();
const channels = new Map();

const detailOf = (event) => {
  try {
    return JSON.parse(event.detail);
  } catch {
    return undefined;
  }
};

document.addEventListener("quillmere:reply", (event) => {
  const message = detailOf(event);
  const call = waiting.get(message?.id);
  if (!call) return;
  waiting.delete(message.id);
  if (message.reply?.ok === true) call.resolve(message.reply.value ?? null);
  else call.reject(message.reply?.error ?? "malformed reply");
});

document.addEventListener("quillmere:channel", (event) => {
  const message = detailOf(event);
  channels.get(message?.channel)?.(message.message);
});

const shell = (name, args = {}) =>
  new Promise((resolve, reject) => {
    const id = nextId++;
    waiting.set(id, { resolve, reject });
    const detail = JSON.stringify({ id, kind: "shell", name, args });
    document.dispatchEvent(new CustomEvent("quillmere:call", { detail }));
  });

async function run() {
  log(`version ${await getVersion()}`);
  const update = await shell("updater:check");
  if (update === null) {
    log("up-to-date");
    return;
  }
  log(`found ${JSON.stringify(update)}`);
  let received = 0;
  const channel = 7;
  channels.set(channel, ({ event, data }) => {
    if (event === "Started") log(`started ${data.content_length}`);
    else if (event === "Progress") received += data.chunk_length;
    else if (event === "Finished") log(`finished ${received}`);
  });
  await shell("updater:download_and_install", { version: update.version, channel });
  log("installed");
  await relaunch();
}

run().catch((error) => log(`failed ${error}`));
