// Display names whose static-data id does not follow the general rule.
const SPECIAL_IDS = new Map<string, string>([
  ["K'Sante", "KSante"],
  ["Kai'Sa", "Kaisa"],
  ["Kha'Zix", "Khazix"],
  ["Bel'Veth", "Belveth"],
  ["FiddleSticks", "Fiddlesticks"],
  ["Rek'Sai", "RekSai"],
  ["Kog'Maw", "KogMaw"],
  ["Cho'Gath", "Chogath"],
  ["Vel'Koz", "Velkoz"],
  ["LeBlanc", "Leblanc"],
  ["Wukong", "MonkeyKing"],
  ["Nunu & Willump", "Nunu"],
  ["Renata Glasc", "Renata"],
  ["Dr. Mundo", "DrMundo"],
  ["Jarvan IV", "JarvanIV"],
]);

// The id under which the static-data service files a champion. Names that already are ids
// ("MonkeyKing") pass unchanged: the rule only removes characters ids never contain.
export function championAssetId(name: string | null | undefined): string {
  if (!name) return "";
  const special = SPECIAL_IDS.get(name);
  if (special !== undefined) return special;
  const compact = name.replace(/['\s.]/g, "");
  return compact.charAt(0).toUpperCase() + compact.slice(1);
}
