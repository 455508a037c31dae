import { processName, ticksOf, tree, TICKS } from "./harness.mjs";

// QM_BENCH_HIDE=<selector>: a diagnostic for the benchmarks of the replay and the live screen,
// labelled as such in their output. It hides what the selector matches in the main window, to
// show how much of a figure its drawing takes.
export async function hideForDiagnostic(app) {
  const hide = process.env.QM_BENCH_HIDE;
  if (!hide) return;
  console.log(`DIAGNOSTIC: hidden: ${hide}`);
  await app.eval(
    `const style = document.createElement('style'); style.textContent = ${JSON.stringify(`${hide} { visibility: hidden !important; }`)};
     document.head.append(style); return true;`,
  );
}

// Each process's ticks, so a cost can be laid at the right door (the program, which
// puts the pictures on the screen, or the web process, which runs the page and paints it).
export const ticksEach = (pid) => new Map(tree(pid).map((p) => [p, ticksOf([p])]));
export const sharesEach = (before, after, seconds) =>
  [...after]
    .map(([p, ticks]) => ({
      name: `${processName(p)} ${p}`,
      share: ((ticks - (before.get(p) ?? 0)) / TICKS / seconds) * 100,
    }))
    .filter(({ share }) => share >= 0.5)
    .map(({ name, share }) => `${name} ${share.toFixed(1)} %`)
    .join(", ");
