import { existsSync, readFileSync } from "node:fs";
import type { Plugin } from "vite";
import * as fixtures from "./fixtures/static-data/index.mjs";

// The demo profile runs without network: its pages read the outside services' fixtures from
// their own origin, so this build emits them beside the pages under /demo-services/.
const PROFILE_ICONS = { first: 3000, last: 6200 };

// The icons of the accounts the simulated backend finds, as its generated answers list them.
function simulatedAccountIcons(): number[] {
  const path = new URL("./fixtures/peers/accounts.json", import.meta.url);
  if (!existsSync(path)) return [];
  const accounts: unknown = JSON.parse(readFileSync(path, "utf8"));
  if (!Array.isArray(accounts)) return [];
  return [...new Set(accounts.map((a) => Number(a?.profile_icon_id)).filter(Number.isSafeInteger))];
}

export function demoStaticData(): Plugin {
  return {
    name: "quillmere-demo-static-data",
    apply: "build",
    generateBundle() {
      const emit = (fileName: string, answer: { status: number; body: string | Uint8Array }) => {
        if (answer.status !== 200) throw new Error(`demo fixture ${fileName}: ${answer.status}`);
        this.emitFile({ type: "asset", fileName, source: answer.body });
      };
      const staticData = (path: string) =>
        emit(`demo-services/static-data${path}`, fixtures.serveStaticData(path));
      const mirror = (path: string) =>
        emit(`demo-services/community-mirror${path}`, fixtures.serveCommunityMirror(path));

      const version: string = fixtures.LATEST_VERSION;
      staticData("/api/versions.json");
      for (const locale of ["es_MX", "en_US"]) {
        for (const kind of ["champion", "item", "runesReforged"]) {
          staticData(`/cdn/${version}/data/${locale}/${kind}.json`);
        }
        for (const [, id] of fixtures.CHAMPIONS) {
          staticData(`/cdn/${version}/data/${locale}/champion/${id}.json`);
        }
      }
      for (const [, id] of fixtures.CHAMPIONS) {
        staticData(`/cdn/${version}/img/champion/${id}.png`);
        staticData(`/cdn/img/champion/splash/${id}_0.jpg`);
        staticData(`/cdn/${version}/img/passive/${id}_P.png`);
        for (const letter of ["Q", "W", "E", "R"])
          staticData(`/cdn/${version}/img/spell/${id}${letter}.png`);
      }
      for (const [id] of fixtures.ITEMS) staticData(`/cdn/${version}/img/item/${id}.png`);
      // The picture the item tiles fall back to, at the version the pages default to.
      staticData("/cdn/14.5.1/img/item/0.png");
      for (const key of fixtures.SUMMONER_SPELLS)
        staticData(`/cdn/${version}/img/spell/${key}.png`);
      for (const tree of fixtures.runesReforged()) {
        staticData(`/cdn/img/${tree.icon}`);
        for (const slot of tree.slots)
          for (const rune of slot.runes) staticData(`/cdn/img/${rune.icon}`);
      }
      for (const icon of fixtures.STAT_SHARD_ICONS) staticData(`/cdn/img/${icon}`);
      for (let icon = PROFILE_ICONS.first; icon <= PROFILE_ICONS.last; icon++) {
        staticData(`/cdn/${version}/img/profileicon/${icon}.png`);
      }
      for (const icon of simulatedAccountIcons()) {
        if (icon < PROFILE_ICONS.first || icon > PROFILE_ICONS.last) {
          staticData(`/cdn/${version}/img/profileicon/${icon}.png`);
        }
      }

      const assets = "/latest/plugins/rcp-fe-lol-static-assets/global/default/images";
      const tiers = [
        "iron",
        "bronze",
        "silver",
        "gold",
        "platinum",
        "emerald",
        "diamond",
        "master",
        "grandmaster",
        "challenger",
      ];
      for (const tier of ["unranked", ...tiers]) {
        mirror(`${assets}/ranked-mini-crests/${tier}.${tier === "emerald" ? "svg" : "png"}`);
      }
      for (const tier of tiers) {
        mirror(
          `/14.10/plugins/rcp-fe-lol-static-assets/global/default/images/ranked-emblem/emblem-${tier}.png`,
        );
      }
      for (const role of ["top", "jungle", "middle", "bottom", "utility"]) {
        mirror(`${assets}/honor/roleicon_${role}.png`);
      }
      for (const path of fixtures.MIRROR_ASSET_PATHS) mirror(path);
    },
  };
}
