import { fileURLToPath } from "node:url";
import { join } from "node:path";

// Screenshots of flows, checked by eye: QM_UI_SHOTS names the folder, else build-ui-shots/ at
// the top of the tree.
export const SHOTS_DIR =
  process.env.QM_UI_SHOTS ?? fileURLToPath(new URL("../../../build-ui-shots/", import.meta.url));

export const shotPath = (name: string) => join(SHOTS_DIR, `${name}.png`);
