import { describe, expect, it } from "vitest";
import { championAssetId } from "./assetIds";
import { pageEmblem } from "./pageEmblems";
import { displayRole, roleLabelKey } from "./roles";
import {
  championDataUrl,
  championIconUrl,
  championSplashUrl,
  itemDataUrl,
  itemIconUrl,
  profileIconUrl,
  rankCrestUrl,
  remoteEmblemUrl,
  roleIconUrl,
  runesDataUrl,
  spellIconUrl,
  staticImageUrl,
} from "./urls";
import { staticDataLocale } from "../core/version";

const DD = "https://ddragon.leagueoflegends.com";
const CD = "https://raw.communitydragon.org";

describe("championAssetId", () => {
  it.each([
    ["Nunu & Willump", "Nunu"],
    ["Dr. Mundo", "DrMundo"],
    ["Kai'Sa", "Kaisa"],
    ["Lee Sin", "LeeSin"],
    ["Miss Fortune", "MissFortune"],
    ["Wukong", "MonkeyKing"],
    ["MonkeyKing", "MonkeyKing"],
    ["K'Sante", "KSante"],
    ["Jarvan IV", "JarvanIV"],
    ["LeBlanc", "Leblanc"],
    ["FiddleSticks", "Fiddlesticks"],
    ["xin zhao", "Xinzhao"],
    ["", ""],
    [undefined, ""],
    ["constructor", "Constructor"],
    ["toString", "ToString"],
  ])("%j gives %j", (name, id) => expect(championAssetId(name)).toBe(id));
});

describe("static-data addresses", () => {
  it.each([
    [profileIconUrl(4568, "15.2.1"), `${DD}/cdn/15.2.1/img/profileicon/4568.png`],
    [profileIconUrl(29), `${DD}/cdn/14.5.1/img/profileicon/29.png`],
    [championIconUrl("Kai'Sa", "15.2.1"), `${DD}/cdn/15.2.1/img/champion/Kaisa.png`],
    [championSplashUrl("Dr. Mundo"), `${DD}/cdn/img/champion/splash/DrMundo_0.jpg`],
    [championSplashUrl("Ahri", 3), `${DD}/cdn/img/champion/splash/Ahri_3.jpg`],
    [spellIconUrl("SummonerFlash", "15.2.1"), `${DD}/cdn/15.2.1/img/spell/SummonerFlash.png`],
    [itemDataUrl("15.2.1"), `${DD}/cdn/15.2.1/data/es_MX/item.json`],
    [championDataUrl("15.2.1", "en_US"), `${DD}/cdn/15.2.1/data/en_US/champion.json`],
    [runesDataUrl("15.2.1"), `${DD}/cdn/15.2.1/data/en_US/runesReforged.json`],
    [
      staticImageUrl("perk-images/Styles/Precision/Conqueror/Conqueror.png"),
      `${DD}/cdn/img/perk-images/Styles/Precision/Conqueror/Conqueror.png`,
    ],
  ])("%s", (url, expected) => expect(url).toBe(expected));

  it.each([
    ["a path", "../../evil"],
    ["a query", "1?x=y"],
    ["a host", "//evil.example"],
    ["a fragment", "1#x"],
  ])("never lets a version that is %s into an address", (_, version) => {
    expect(profileIconUrl(1, version)).toBe(`${DD}/cdn/14.5.1/img/profileicon/1.png`);
    expect(championDataUrl(version)).toBe(`${DD}/cdn/14.5.1/data/es_MX/champion.json`);
  });

  it("keeps outside values inside their own path segment", () => {
    expect(itemIconUrl("../../x?y", "15.2.1")).toBe(
      `${DD}/cdn/15.2.1/img/item/..%2F..%2Fx%3Fy.png`,
    );
    expect(championIconUrl("a/b#c")).toBe(`${DD}/cdn/14.5.1/img/champion/A%2Fb%23c.png`);
    expect(staticImageUrl("../../../api/x?.png")).toBe(`${DD}/cdn/img/api/x%3F.png`);
    expect(championDataUrl("15.2.1", "es_MX/../../x")).toBe(
      `${DD}/cdn/15.2.1/data/es_MX/champion.json`,
    );
  });
});

describe("community mirror addresses", () => {
  const crests = `${CD}/latest/plugins/rcp-fe-lol-static-assets/global/default/images/ranked-mini-crests`;
  it.each([
    ["EMERALD", `${crests}/emerald.svg`],
    ["GOLD", `${crests}/gold.png`],
    ["grandmaster", `${crests}/grandmaster.png`],
    ["UNRANKED", `${crests}/unranked.png`],
    [undefined, `${crests}/unranked.png`],
    ["", `${crests}/unranked.png`],
    ["WOOD", `${crests}/unranked.png`],
    ["constructor", `${crests}/unranked.png`],
  ])("rankCrestUrl(%j)", (tier, url) => expect(rankCrestUrl(tier)).toBe(url));

  const emblems = `${CD}/14.10/plugins/rcp-fe-lol-static-assets/global/default/images/ranked-emblem`;
  it.each([
    ["UNRANKED", ""],
    ["unranked", ""],
    ["", ""],
    [null, ""],
    ["Grandmaster", `${emblems}/emblem-grandmaster.png`],
    ["GOLD", `${emblems}/emblem-gold.png`],
    ["gold/../../x", `${emblems}/emblem-gold%2F..%2F..%2Fx.png`],
  ])("remoteEmblemUrl(%j)", (tier, url) => expect(remoteEmblemUrl(tier)).toBe(url));

  const roles = `${CD}/latest/plugins/rcp-fe-lol-static-assets/global/default/images/honor`;
  it.each([
    ["SUPPORT", `${roles}/roleicon_utility.png`],
    ["UTILITY", `${roles}/roleicon_utility.png`],
    ["Middle", `${roles}/roleicon_middle.png`],
    ["fill", `${roles}/roleicon_fill.png`],
    ["NONE", ""],
    ["UNKNOWN", ""],
    ["Invalid", ""],
    ["", ""],
    [undefined, ""],
  ])("roleIconUrl(%j)", (position, url) => expect(roleIconUrl(position)).toBe(url));
});

describe("roles, locales and page emblems", () => {
  it.each([
    ["UTILITY", "SUPPORT"],
    ["utility", "SUPPORT"],
    ["TOP", "TOP"],
    ["", ""],
  ])("displayRole(%j) is %j", (position, shown) => expect(displayRole(position)).toBe(shown));

  it.each([
    ["BOTTOM", "common.roles.adc"],
    ["ALL", "common.all"],
    ["NONE", undefined],
    ["constructor", undefined],
  ])("roleLabelKey(%j) is %j", (position, key) => expect(roleLabelKey(position)).toBe(key));

  it.each([
    ["es", "es_MX"],
    ["en", "en_US"],
    ["fr", "en_US"],
    [undefined, "en_US"],
  ])("staticDataLocale(%j) is %j", (language, locale) =>
    expect(staticDataLocale(language)).toBe(locale),
  );

  it.each([
    [" gold ", true],
    ["CHALLENGER", true],
    ["UNRANKED", false],
    ["constructor", false],
    ["", false],
    [null, false],
  ])("pageEmblem(%j) has an image: %s", (tier, has) =>
    expect(typeof pageEmblem(tier) === "string").toBe(has),
  );
});
