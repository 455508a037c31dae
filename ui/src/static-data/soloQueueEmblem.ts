import { useEffect, useState } from "react";
import { callCommand, convertFileSrc } from "../core/bridge";
import { RANKED_TIERS } from "../core/tiers";
import { uiStore } from "../stores/uiStore";
import { remoteEmblemUrl } from "./urls";

// The part of a ranked league the emblem needs; the views' own types carry the rest.
export interface RankedLeagueLike {
  queue_type?: string | null;
  tier?: string | null;
  [member: string]: unknown;
}

export function soloQueueLeague<T extends RankedLeagueLike>(
  leagues: readonly T[] | null | undefined,
) {
  return leagues?.find(
    (league) => typeof league?.queue_type === "string" && league.queue_type.includes("RANKED_SOLO"),
  );
}

// The emblem address of a tier: the backend's downloaded file through the local-file scheme,
// else the mirror's emblem.
async function resolveEmblemUrl(tier: string): Promise<string> {
  try {
    const path = await callCommand("get_emblem_path", { tier });
    if (typeof path !== "string" || path === "") throw new Error("no emblem path");
    return convertFileSrc(path);
  } catch (error) {
    console.log("No se encontró el emblema local, usando remoto:", error);
    return remoteEmblemUrl(tier);
  }
}

// Emblem of the chosen account from a dashboard, analytics or history answer's leagues;
// `undefined` while there is no answer, which leaves the stored tier as it is.
export function useSoloQueueEmblem<T extends RankedLeagueLike>(
  leagues: readonly T[] | null | undefined,
) {
  const league = soloQueueLeague(leagues);
  // Only a tier the pages know is stored: the chip shows it as it is, and an "UNRANKED" entry
  // is an account without a solo-queue tier.
  const named = typeof league?.tier === "string" ? league.tier.trim().toLowerCase() : "";
  const leagueTier = (RANKED_TIERS as readonly string[]).includes(named)
    ? named.toUpperCase()
    : null;
  const answered = Array.isArray(leagues);
  const userRankTier = uiStore((state) => state.userRankTier);
  const setUserRankTier = uiStore((state) => state.setUserRankTier);
  const [emblem, setEmblem] = useState<{ tier: string; url: string } | null>(null);

  // An answer without a solo-queue tier clears the stored one: it may be another account's.
  useEffect(() => {
    if (answered && leagueTier !== userRankTier) setUserRankTier(leagueTier);
  }, [answered, leagueTier, userRankTier, setUserRankTier]);

  useEffect(() => {
    if (!userRankTier) return;
    let current = true;
    void resolveEmblemUrl(userRankTier).then((url) => {
      if (current) setEmblem({ tier: userRankTier, url });
    });
    return () => {
      current = false;
    };
  }, [userRankTier]);

  const emblemUrl = emblem && emblem.tier === userRankTier ? emblem.url : undefined;
  return { soloQueue: league, emblemUrl, userRankTier };
}
