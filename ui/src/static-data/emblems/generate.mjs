// Writes the page's ten ranked emblems (generated pictures, one colour per tier).
// usage: node src/static-data/emblems/generate.mjs
import { writeFileSync } from "node:fs";
import { emblemPng } from "../../../fixtures/png.mjs";

const TIERS = {
  Iron: [92, 82, 78],
  Bronze: [140, 90, 60],
  Silver: [150, 160, 170],
  Gold: [200, 160, 70],
  Platinum: [60, 150, 150],
  Emerald: [40, 150, 90],
  Diamond: [90, 110, 220],
  Master: [150, 70, 190],
  Grandmaster: [190, 60, 60],
  Challenger: [90, 170, 230],
};

for (const [tier, colour] of Object.entries(TIERS)) {
  writeFileSync(new URL(`./Rank_${tier}.png`, import.meta.url), emblemPng(colour));
}
