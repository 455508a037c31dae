import iron from "./emblems/Rank_Iron.png";
import bronze from "./emblems/Rank_Bronze.png";
import silver from "./emblems/Rank_Silver.png";
import gold from "./emblems/Rank_Gold.png";
import platinum from "./emblems/Rank_Platinum.png";
import emerald from "./emblems/Rank_Emerald.png";
import diamond from "./emblems/Rank_Diamond.png";
import master from "./emblems/Rank_Master.png";
import grandmaster from "./emblems/Rank_Grandmaster.png";
import challenger from "./emblems/Rank_Challenger.png";

const EMBLEMS = new Map<string, string>([
  ["IRON", iron],
  ["BRONZE", bronze],
  ["SILVER", silver],
  ["GOLD", gold],
  ["PLATINUM", platinum],
  ["EMERALD", emerald],
  ["DIAMOND", diamond],
  ["MASTER", master],
  ["GRANDMASTER", grandmaster],
  ["CHALLENGER", challenger],
]);

// The page's own emblem image of a tier; none for "UNRANKED" or anything that is no tier.
export function pageEmblem(tier: string | null | undefined): string | undefined {
  return tier ? EMBLEMS.get(tier.trim().toUpperCase()) : undefined;
}
