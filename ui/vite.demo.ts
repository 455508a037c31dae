import type { Plugin } from "vite";
import * as fixtures from "./fixtures/static-data/index.mjs";

// The demo profile runs without network: its pages read the outside services' fixtures from
// their own origin, so this build emits them beside the pages under /demo-services/.
const PROFILE_ICONS = { first: 3000, last: 6200 };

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
      }
      for (const [id] of fixtures.ITEMS) staticData(`/cdn/${version}/img/item/${id}.png`);
      for (const key of fixtures.SUMMONER_SPELLS) staticData(`/cdn/${version}/img/spell/${key}.png`);
      for (const tree of fixtures.runesReforged()) {
        staticData(`/cdn/img/${tree.icon}`);
        for (const slot of tree.slots) for (const rune of slot.runes) staticData(`/cdn/img/${rune.icon}`);
      }
      for (let icon = PROFILE_ICONS.first; icon <= PROFILE_ICONS.last; icon++) {
        staticData(`/cdn/${version}/img/profileicon/${icon}.png`);
      }

      const assets = "/latest/plugins/rcp-fe-lol-static-assets/global/default/images";
      const tiers = ["iron", "bronze", "silver", "gold", "platinum", "emerald", "diamond", "master", "grandmaster", "challenger"];
      for (const tier of ["unranked", ...tiers]) {
        mirror(`${assets}/ranked-mini-crests/${tier}.${tier === "emerald" ? "svg" : "png"}`);
      }
      for (const tier of tiers) {
        mirror(`/14.10/plugins/rcp-fe-lol-static-assets/global/default/images/ranked-emblem/emblem-${tier}.png`);
      }
      for (const role of ["top", "jungle", "middle", "bottom", "utility"]) {
        mirror(`${assets}/honor/roleicon_${role}.png`);
      }
      mirror("/latest/game/assets/characters/sru_baron/hud/baron_circle.png");
    },
  };
}
