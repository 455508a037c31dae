// The Riot ID check of the account search: "Name#TAG", outer spaces removed.
export type RiotIdCheck =
  | { ok: true; gameName: string; tagLine: string }
  | { ok: false; errorKey: "onboarding.errors.invalid" | "onboarding.errors.missingTag" };

export function checkRiotId(text: string): RiotIdCheck {
  const trimmed = text.trim();
  if (trimmed === "") return { ok: false, errorKey: "onboarding.errors.invalid" };
  if (!trimmed.includes("#")) return { ok: false, errorKey: "onboarding.errors.missingTag" };
  // Pieces after the second "#" are ignored; the pieces are not trimmed again.
  const [gameName, tagLine] = trimmed.split("#");
  if (!gameName || !tagLine) return { ok: false, errorKey: "onboarding.errors.invalid" };
  return { ok: true, gameName, tagLine };
}
