import { convertFileSrc } from "/bridge.js";
import { report } from "/report.js";

// The hash names the files to try: {name: absolute path or ready address}.
const targets = JSON.parse(decodeURIComponent(location.hash.slice(1)));
for (const [name, target] of Object.entries(targets)) {
  const image = new Image();
  image.onload = () => report(`image:${name}`, `loaded ${image.naturalWidth}x${image.naturalHeight}`);
  image.onerror = () => report(`image:${name}`, "failed");
  image.src = target.startsWith("quillmere-file:") ? target : convertFileSrc(target);
}
