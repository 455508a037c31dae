import { describe, expect, it } from "vitest";
import { checkRiotId } from "./riotId";

const invalid = { ok: false, errorKey: "onboarding.errors.invalid" };
const missingTag = { ok: false, errorKey: "onboarding.errors.missingTag" };
const search = (gameName: string, tagLine: string) => ({ ok: true, gameName, tagLine });

describe("checkRiotId", () => {
  it.each([
    ["Vantrel#LAN", search("Vantrel", "LAN")],
    ["  Vantrel#LAN  ", search("Vantrel", "LAN")],
    ["Señor Ñandú#LAN", search("Señor Ñandú", "LAN")],
    ["Vantrel #LAN", search("Vantrel ", "LAN")],
    ["Vantrel# LAN", search("Vantrel", " LAN")],
    ["a#b#c", search("a", "b")],
    ["constructor#__proto__", search("constructor", "__proto__")],
    ["", invalid],
    ["   ", invalid],
    ["#LAN", invalid],
    ["Vantrel#", invalid],
    ["#", invalid],
    ["Vantrel", missingTag],
    ["Vantrel LAN", missingTag],
  ])("%j", (text, expected) => expect(checkRiotId(text)).toEqual(expected));
});
