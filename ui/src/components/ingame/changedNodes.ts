// For tests of the in-game screens: which parts of a document a change touched, each named by
// the closest element around it that carries a `data-testid`.
export function watchChanges(root: Element): () => string[] {
  const touched: string[] = [];
  const note = (records: MutationRecord[]) => {
    for (const record of records) {
      const node = record.target instanceof Element ? record.target : record.target.parentElement;
      touched.push(
        node?.closest("[data-testid]")?.getAttribute("data-testid") ?? node?.tagName ?? "?",
      );
    }
  };
  const observer = new MutationObserver(note);
  observer.observe(root, { subtree: true, childList: true, attributes: true, characterData: true });
  return () => {
    note(observer.takeRecords());
    observer.disconnect();
    return [...new Set(touched)];
  };
}
