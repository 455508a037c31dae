// The one-page A4 printout of the joke report and its printing through a hidden frame. The
// document is the one place where outside text (the account name, champion names) becomes
// markup: every inserted value goes through `escapeHtml`, and the frame runs no script.
import type { MemeReportData } from "./reportModel";

const ENTITIES: Readonly<Record<string, string>> = {
  "&": "&amp;",
  "<": "&lt;",
  ">": "&gt;",
  '"': "&quot;",
  "'": "&#39;",
};

export function escapeHtml(value: unknown): string {
  if (value === null || value === undefined) return "";
  return String(value).replace(/[&<>"']/g, (character) => ENTITIES[character]);
}

// One decimal with halves going up (49.95 → "50.0"); the products are rounded to 12 digits
// first so that 1.45 × 10 = 14.499999… still counts as a half.
export function printRate(value: number): string {
  const rate = Number.isFinite(value) ? value : 0;
  return (Math.round(Number((rate * 10).toPrecision(12))) / 10).toFixed(1);
}

const PALETTE = {
  gold: "#FFB700",
  cyan: "#00b8c4",
  win: "#0f9d58",
  loss: "#d93636",
  ink: "#15171c",
  grey: "#6b7280",
  rule: "#e4e6eb",
  kda: "#e0a800",
};

const STYLE = `
@page { size: A4 portrait; margin: 11mm; }
* { box-sizing: border-box; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
html, body { margin: 0; background: #fff; color: ${PALETTE.ink}; }
body { font: 10px/1.35 "Inter", Arial, Helvetica, sans-serif; }
.head { display: flex; justify-content: space-between; align-items: flex-end; gap: 12px; border-bottom: 2px solid ${PALETTE.ink}; padding-bottom: 8px; }
.eyebrow { color: ${PALETTE.gold}; font-size: 8px; font-weight: 700; letter-spacing: 0.2em; text-transform: uppercase; }
h1 { margin: 2px 0; font-size: 20px; font-weight: 900; text-transform: uppercase; }
.player { color: ${PALETTE.cyan}; }
.tag, .muted { color: ${PALETTE.grey}; }
.rate-box { border: 2px solid; padding: 6px 10px; text-align: center; min-width: 96px; }
.rate-box strong { display: block; font-size: 20px; }
.cards { display: grid; grid-template-columns: repeat(3, 1fr); gap: 8px; margin-top: 10px; }
.card { border: 1px solid ${PALETTE.rule}; border-top: 3px solid; padding: 8px; }
.card .label { color: ${PALETTE.grey}; font-size: 8px; text-transform: uppercase; letter-spacing: 0.1em; }
.card .value { font-size: 16px; font-weight: 800; }
.card em { display: block; }
h2 { border-left: 4px solid ${PALETTE.gold}; padding-left: 6px; font-size: 12px; text-transform: uppercase; margin: 12px 0 6px; display: flex; justify-content: space-between; }
.badges { display: grid; grid-template-columns: 1fr 1fr; gap: 6px; }
.badge { border-left: 3px solid; padding: 4px 6px; background: #fafafa; }
.badge strong { text-transform: uppercase; display: block; }
.empty { border: 1px dashed ${PALETTE.grey}; padding: 8px; color: ${PALETTE.grey}; }
.disclaimer { color: ${PALETTE.grey}; font-size: 8px; margin-top: 4px; }
.strip { display: flex; gap: 2px; margin-bottom: 6px; }
.strip span { flex: 1; height: 10px; }
table { width: 100%; border-collapse: collapse; }
td { border-bottom: 1px solid ${PALETTE.rule}; padding: 3px 4px; }
.dot { display: inline-block; width: 8px; height: 8px; border-radius: 50%; }
.mono { font-family: "JetBrains Mono", monospace; }
.clinical { border-left: 4px solid ${PALETTE.gold}; padding: 6px 8px; margin-top: 8px; background: #fafafa; }
.foot { display: flex; justify-content: space-between; align-items: center; border-top: 1px solid ${PALETTE.rule}; margin-top: 12px; padding-top: 6px; }
.brand { background: ${PALETTE.gold}; padding: 2px 6px; font-weight: 800; text-transform: uppercase; }
.stamp { letter-spacing: 0.15em; text-transform: uppercase; color: ${PALETTE.grey}; font-size: 8px; }
`;

export function buildPrintableHtml(data: MemeReportData): string {
  const e = escapeHtml;
  const rateColour = data.winRate >= 50 ? PALETTE.cyan : PALETTE.loss;
  const rate = `${printRate(data.winRate)}%`;
  const kda = (Number.isFinite(data.kda) ? data.kda : 0).toFixed(2);
  const outcome = (win: boolean) => (win ? PALETTE.win : PALETTE.loss);
  const badges =
    data.badges.length > 0
      ? `<div class="badges">${data.badges
          .map(
            (badge) =>
              `<div class="badge" style="border-left-color:${badge.isPositive ? PALETTE.win : PALETTE.loss}"><strong>${e(badge.label)}</strong><em>${e(badge.description)}</em></div>`,
          )
          .join("")}</div><p class="disclaimer">${e(data.disclaimer)}</p>`
      : `<div class="empty">${e(data.noTraits)}</div>`;
  const strip = data.games
    .map(
      (game) =>
        `<span style="background:${outcome(game.win)}" title="${e(game.champion)} · ${e(game.kda)}"></span>`,
    )
    .join("");
  const rows = data.games
    .slice(0, 8)
    .map(
      (game) =>
        `<tr><td><span class="dot" style="background:${outcome(game.win)}"></span></td><td><strong>${e(game.champion)}</strong></td><td class="mono">${e(game.kda)}</td><td><em>${e(game.meme)}</em></td></tr>`,
    )
    .join("");
  return `<!doctype html>
<html lang="es"><head><meta charset="utf-8"><title>MemeReport_${e(data.playerName)}</title><style>${STYLE}</style></head>
<body>
<header class="head">
<div>
<div class="eyebrow">${e(data.seasonLabel)}</div>
<h1>${e(data.title)} · <span class="player">${e(data.playerName)}</span><span class="tag">#${e(data.tagLine)}</span></h1>
<div class="muted">${e(data.forensicLabel)}</div>
</div>
<div class="rate-box" data-rate style="border-color:${rateColour};color:${rateColour}"><strong>${e(rate)}</strong>${e(data.survivalLabel)}</div>
</header>
<section class="cards">
<div class="card" style="border-top-color:${PALETTE.cyan}"><div class="label">${e(data.survivalLabel)}</div><div class="value">${e(rate)}</div><em>${e(data.winRateMeme)}</em></div>
<div class="card" style="border-top-color:${PALETTE.gold}"><div class="label">${e(data.socialStatus)}</div><div class="value">${e(data.rankText)}</div><div>${e(data.rankSub)} — "${e(data.leagueMeme)}"</div></div>
<div class="card" style="border-top-color:${PALETTE.kda}"><div class="label">${e(data.violenceLabel)}</div><div class="value">${e(kda)}</div><div>${e(data.kdaMeme)}</div></div>
</section>
<h2>${e(data.behaviorTitle)}</h2>
${badges}
<h2><span>${e(data.recentTitle)}</span><span><span style="color:${PALETTE.win}">${e(data.winsRecent)}${e(data.winLetter)}</span> / <span style="color:${PALETTE.loss}">${e(data.lossesRecent)}${e(data.lossLetter)}</span></span></h2>
<div class="strip">${strip}</div>
<table>${rows}</table>
<div class="clinical">${e(data.clinicalText)}</div>
<footer class="foot"><span class="brand">${e(data.brand)}</span><span class="stamp">${e(data.footerText)}</span></footer>
</body></html>`;
}

export interface PrintEnvironment {
  document: Document;
  setTimeout: (callback: () => void, ms: number) => unknown;
}

// Prints the document through its own hidden frame, which is removed 1 s after printing (or
// after failing to). The frame is sandboxed without scripts; printing needs its modals.
export function printDocument(
  html: string,
  env: PrintEnvironment = {
    document,
    setTimeout: (callback, ms) => window.setTimeout(callback, ms),
  },
): HTMLIFrameElement {
  const frame = env.document.createElement("iframe");
  frame.setAttribute("aria-hidden", "true");
  frame.setAttribute("tabindex", "-1");
  frame.setAttribute("sandbox", "allow-same-origin allow-modals");
  frame.setAttribute("data-print-frame", "");
  Object.assign(frame.style, {
    position: "fixed",
    right: "0",
    bottom: "0",
    width: "0",
    height: "0",
    border: "0",
    opacity: "0",
  });
  const removeLater = () => env.setTimeout(() => frame.remove(), 1000);
  frame.addEventListener(
    "load",
    () => {
      env.setTimeout(() => {
        try {
          const view = frame.contentWindow;
          if (!view || !frame.contentDocument) return;
          view.focus();
          view.print();
        } catch (error) {
          console.error("No se pudo imprimir el reporte:", error);
        } finally {
          removeLater();
        }
      }, 150);
    },
    { once: true },
  );
  frame.srcdoc = html;
  env.document.body.appendChild(frame);
  return frame;
}
