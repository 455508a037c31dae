import { checkForUpdate, downloadAndInstall, relaunch } from "../../core/updater";

// The settings view's check: an update found is downloaded and installed at once, with its
// progress on the console, and the process restarts into it. Resolves false when the running
// version is the newest; on a successful restart it never settles.
export async function installNewestVersion(): Promise<boolean> {
  const update = await checkForUpdate();
  if (!update) return false;
  console.log(`Found update ${update.version} from ${update.date}`);
  let received = 0;
  let total: number | null = null;
  await downloadAndInstall(update.version, (progress) => {
    switch (progress.event) {
      case "Started":
        total = progress.data.content_length;
        console.log(`Started downloading ${total} bytes`);
        break;
      case "Progress":
        received += progress.data.chunk_length;
        console.log(`Downloaded ${received} from ${total}`);
        break;
      case "Finished":
        console.log("Download finished");
        break;
    }
  });
  await relaunch();
  return true;
}
