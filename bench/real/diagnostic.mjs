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
