import { describe, expect, it } from "vitest";
import { applyWebFonts } from "./webFonts";

describe("applyWebFonts", () => {
  it("applies the web-font sheet to every medium and leaves the other sheets as they are", () => {
    const head = document.createElement("head");
    head.innerHTML = `
      <link rel="stylesheet" href="/fonts.css" media="print" data-web-fonts />
      <link rel="stylesheet" href="/print.css" media="print" />`;
    applyWebFonts(head);
    const [fonts, print] = head.querySelectorAll("link");
    expect(fonts.media).toBe("all");
    expect(print.media).toBe("print");
  });
});
