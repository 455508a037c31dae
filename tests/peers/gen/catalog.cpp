/*
 * Holds fixed tables of champions, items, summoner spells and rune pages, and answers lookups by
 * id, asset name or role. The tables are constants with static storage, so the spans, pointers and
 * references handed out stay valid for the whole program and nobody has to free them. Searches are
 * linear and return the first match, which requires ids to be unique within a table. Role lookups
 * for spells and rune pages go by position, so the row order of those two tables is part of the
 * logic.
 */
#include "peers/gen/catalog.hpp"

#include <algorithm>

namespace qm::peers::gen {
namespace {

// The display name and the asset id are separate because they can differ: Wukong is stored as
// MonkeyKing and Nunu & Willump as Nunu. The role text must match a queried role exactly, or the
// champion is missing from champions_for_role. The first row doubles as the fallback of
// champion(), so putting another row in front changes what unknown ids resolve to.
constexpr std::array kChampions{
    Champion{266, "Aatrox", "Aatrox", "TOP", "BLOODWELL"},
    Champion{103, "Ahri", "Ahri", "MIDDLE", "MANA"},
    Champion{84, "Akali", "Akali", "MIDDLE", "ENERGY"},
    Champion{12, "Alistar", "Alistar", "UTILITY", "MANA"},
    Champion{1, "Annie", "Annie", "MIDDLE", "MANA"},
    Champion{22, "Ashe", "Ashe", "BOTTOM", "MANA"},
    Champion{200, "Bel'Veth", "Belveth", "JUNGLE", "NONE"},
    Champion{53, "Blitzcrank", "Blitzcrank", "UTILITY", "MANA"},
    Champion{51, "Caitlyn", "Caitlyn", "BOTTOM", "MANA"},
    Champion{122, "Darius", "Darius", "TOP", "MANA"},
    Champion{36, "Dr. Mundo", "DrMundo", "TOP", "NONE"},
    Champion{119, "Draven", "Draven", "BOTTOM", "MANA"},
    Champion{245, "Ekko", "Ekko", "JUNGLE", "MANA"},
    Champion{81, "Ezreal", "Ezreal", "BOTTOM", "MANA"},
    Champion{114, "Fiora", "Fiora", "TOP", "MANA"},
    Champion{86, "Garen", "Garen", "TOP", "NONE"},
    Champion{104, "Graves", "Graves", "JUNGLE", "MANA"},
    Champion{120, "Hecarim", "Hecarim", "JUNGLE", "MANA"},
    Champion{39, "Irelia", "Irelia", "TOP", "MANA"},
    Champion{59, "Jarvan IV", "JarvanIV", "JUNGLE", "MANA"},
    Champion{24, "Jax", "Jax", "TOP", "MANA"},
    Champion{202, "Jhin", "Jhin", "BOTTOM", "MANA"},
    Champion{222, "Jinx", "Jinx", "BOTTOM", "MANA"},
    Champion{897, "K'Sante", "KSante", "TOP", "MANA"},
    Champion{145, "Kai'Sa", "Kaisa", "BOTTOM", "MANA"},
    Champion{43, "Karma", "Karma", "UTILITY", "MANA"},
    Champion{121, "Kha'Zix", "Khazix", "JUNGLE", "MANA"},
    Champion{64, "Lee Sin", "LeeSin", "JUNGLE", "ENERGY"},
    Champion{89, "Leona", "Leona", "UTILITY", "MANA"},
    Champion{117, "Lulu", "Lulu", "UTILITY", "MANA"},
    Champion{99, "Lux", "Lux", "MIDDLE", "MANA"},
    Champion{21, "Miss Fortune", "MissFortune", "BOTTOM", "MANA"},
    Champion{25, "Morgana", "Morgana", "UTILITY", "MANA"},
    Champion{111, "Nautilus", "Nautilus", "UTILITY", "MANA"},
    Champion{20, "Nunu & Willump", "Nunu", "JUNGLE", "MANA"},
    Champion{61, "Orianna", "Orianna", "MIDDLE", "MANA"},
    Champion{555, "Pyke", "Pyke", "UTILITY", "MANA"},
    Champion{888, "Renata Glasc", "Renata", "UTILITY", "MANA"},
    Champion{92, "Riven", "Riven", "TOP", "NONE"},
    Champion{875, "Sett", "Sett", "TOP", "GRIT"},
    Champion{517, "Sylas", "Sylas", "MIDDLE", "MANA"},
    Champion{134, "Syndra", "Syndra", "MIDDLE", "MANA"},
    Champion{412, "Thresh", "Thresh", "UTILITY", "MANA"},
    Champion{67, "Vayne", "Vayne", "BOTTOM", "MANA"},
    Champion{254, "Vi", "Vi", "JUNGLE", "MANA"},
    Champion{234, "Viego", "Viego", "JUNGLE", "NONE"},
    Champion{62, "Wukong", "MonkeyKing", "JUNGLE", "MANA"},
    Champion{5, "Xin Zhao", "XinZhao", "JUNGLE", "MANA"},
    Champion{157, "Yasuo", "Yasuo", "MIDDLE", "FLOW"},
    Champion{777, "Yone", "Yone", "MIDDLE", "NONE"},
    Champion{238, "Zed", "Zed", "MIDDLE", "ENERGY"},
};

// Ids used in item_plan_for_role need a row here, since item() quietly turns an id it cannot find
// into the first row, Boots. Apart from that first row the order has no effect on lookups.
constexpr std::array kItems{
    Item{1001, "Boots", 300, false},
    Item{1054, "Doran's Shield", 450, false},
    Item{1055, "Doran's Blade", 450, false},
    Item{1056, "Doran's Ring", 400, false},
    Item{1101, "Scorchclaw Pup", 450, false},
    Item{1102, "Gustwalker Hatchling", 450, false},
    Item{1103, "Mosstomper Seedling", 450, false},
    Item{2003, "Health Potion", 50, true},
    Item{2055, "Control Ward", 75, true},
    Item{3340, "Stealth Ward", 0, false},
    Item{3363, "Farsight Alteration", 0, false},
    Item{3364, "Oracle Lens", 0, false},
    Item{3865, "World Atlas", 400, false},
    Item{3006, "Berserker's Greaves", 1100, false},
    Item{3047, "Plated Steelcaps", 1100, false},
    Item{3111, "Mercury's Treads", 1100, false},
    Item{3020, "Sorcerer's Shoes", 1100, false},
    Item{3158, "Ionian Boots of Lucidity", 900, false},
    Item{3031, "Infinity Edge", 3400, false},
    Item{3094, "Rapid Firecannon", 2600, false},
    Item{3036, "Lord Dominik's Regards", 3000, false},
    Item{3153, "Blade of The Ruined King", 3200, false},
    Item{6672, "Kraken Slayer", 3100, false},
    Item{3071, "Black Cleaver", 3000, false},
    Item{3074, "Ravenous Hydra", 3300, false},
    Item{3078, "Trinity Force", 3333, false},
    Item{3065, "Spirit Visage", 2900, false},
    Item{3075, "Thornmail", 2450, false},
    Item{3068, "Sunfire Aegis", 2700, false},
    Item{3089, "Rabadon's Deathcap", 3600, false},
    Item{3135, "Void Staff", 3000, false},
    Item{3157, "Zhonya's Hourglass", 3250, false},
    Item{3165, "Morellonomicon", 2950, false},
    Item{6655, "Luden's Companion", 2850, false},
    Item{4645, "Shadowflame", 3200, false},
    Item{3190, "Locket of the Iron Solari", 2200, false},
    Item{3107, "Redemption", 2300, false},
    Item{3222, "Mikael's Blessing", 2300, false},
    Item{6693, "Prowler's Claw", 3100, false},
    Item{3142, "Youmuu's Ghostblade", 2800, false},
};

// spells_for_role picks rows 0 to 5 by index. Add new spells at the end, because inserting or
// reordering rows would give roles the wrong spells without any compile error.
constexpr std::array kSpells{
    SummonerSpell{4, "Flash", "SummonerFlash"},
    SummonerSpell{14, "Ignite", "SummonerDot"},
    SummonerSpell{12, "Teleport", "SummonerTeleport"},
    SummonerSpell{11, "Smite", "SummonerSmite"},
    SummonerSpell{7, "Heal", "SummonerHeal"},
    SummonerSpell{3, "Exhaust", "SummonerExhaust"},
    SummonerSpell{21, "Barrier", "SummonerBarrier"},
    SummonerSpell{6, "Ghost", "SummonerHaste"},
};

// rune_page_for_role refers to these rows by index, so new pages belong at the end. The two style
// ids and the style names must agree within a row: 8000 goes with Precision, 8100 with Domination,
// 8200 with Sorcery, 8300 with Inspiration and 8400 with Resolve. A change of style therefore
// touches the id, the name and, for the second style, its icon path.
constexpr std::array kRunePages{
    RunePage{"Conqueror",
             8000,
             8400,
             {8010, 9111, 9104, 8299, 8444, 8451, 5005, 5008, 5011},
             "Conqueror",
             "perk-images/Styles/Precision/Conqueror/Conqueror.png",
             "Precision",
             "Resolve",
             "perk-images/Styles/7204_Resolve.png"},
    RunePage{"Lethal Tempo",
             8000,
             8100,
             {8008, 9111, 9104, 8014, 8139, 8135, 5005, 5008, 5011},
             "Lethal Tempo",
             "perk-images/Styles/Precision/LethalTempo/LethalTempoTemp.png",
             "Precision",
             "Domination",
             "perk-images/Styles/7200_Domination.png"},
    RunePage{"Electrocute",
             8100,
             8200,
             {8112, 8139, 8140, 8135, 8226, 8210, 5008, 5008, 5011},
             "Electrocute",
             "perk-images/Styles/Domination/Electrocute/Electrocute.png",
             "Domination",
             "Sorcery",
             "perk-images/Styles/7202_Sorcery.png"},
    RunePage{"Arcane Comet",
             8200,
             8300,
             {8229, 8226, 8210, 8237, 8345, 8347, 5008, 5008, 5011},
             "Arcane Comet",
             "perk-images/Styles/Sorcery/ArcaneComet/ArcaneComet.png",
             "Sorcery",
             "Inspiration",
             "perk-images/Styles/7203_Whimsy.png"},
    RunePage{"Summon Aery",
             8200,
             8400,
             {8214, 8226, 8210, 8237, 8463, 8453, 5008, 5008, 5011},
             "Summon Aery",
             "perk-images/Styles/Sorcery/SummonAery/SummonAery.png",
             "Sorcery",
             "Resolve",
             "perk-images/Styles/7204_Resolve.png"},
    RunePage{"Aftershock",
             8400,
             8300,
             {8439, 8463, 8473, 8242, 8345, 8347, 5007, 5008, 5011},
             "Aftershock",
             "perk-images/Styles/Resolve/VeteranAftershock/VeteranAftershock.png",
             "Resolve",
             "Inspiration",
             "perk-images/Styles/7203_Whimsy.png"},
    RunePage{"Grasp of the Undying",
             8400,
             8000,
             {8437, 8446, 8429, 8451, 9111, 9104, 5005, 5008, 5011},
             "Grasp of the Undying",
             "perk-images/Styles/Resolve/GraspOfTheUndying/GraspOfTheUndying.png",
             "Resolve",
             "Precision",
             "perk-images/Styles/7201_Precision.png"},
    RunePage{"First Strike",
             8300,
             8000,
             {8369, 8304, 8345, 8347, 9111, 8014, 5008, 5008, 5011},
             "First Strike",
             "perk-images/Styles/Inspiration/FirstStrike/FirstStrike.png",
             "Inspiration",
             "Precision",
             "perk-images/Styles/7201_Precision.png"},
};

}  // namespace

std::span<const Champion> champions() {
  return kChampions;
}

// Returns null for an unknown id, for callers that must tell it apart from a real champion;
// champion() hides that difference.
const Champion* find_champion(int id) {
  auto it = std::ranges::find(kChampions, id, &Champion::id);
  return it == kChampions.end() ? nullptr : &*it;
}

// Never fails: an id without a row, such as 0, gives Aatrox. A wrong id thus shows up as a
// plausible name rather than as an error, so check with find_champion where that matters.
const Champion& champion(int id) {
  const Champion* found = find_champion(id);
  return found != nullptr ? *found : kChampions.front();
}

// The comparison is exact and case-sensitive, and it looks at the asset id alone. "MonkeyKing"
// finds Wukong, while "Wukong" gives null.
const Champion* find_champion_by_asset(std::string_view asset_id) {
  auto it = std::ranges::find(kChampions, asset_id, &Champion::asset_id);
  return it == kChampions.end() ? nullptr : &*it;
}

// Keeps table order, so picking by index from the result is repeatable as long as the table is
// unchanged. An unknown role gives an empty vector, which callers must check before indexing. The
// pointers refer to the table rows and outlive the vector.
std::vector<const Champion*> champions_for_role(std::string_view role) {
  std::vector<const Champion*> out;
  for (const auto& champ : kChampions) {
    if (champ.role == role) out.push_back(&champ);
  }
  return out;
}

std::span<const Item> items() {
  return kItems;
}

const Item& item(int id) {
  auto it = std::ranges::find(kItems, id, &Item::id);
  // Both branches are table rows, so the returned reference never points to a temporary.
  return it == kItems.end() ? kItems.front() : *it;
}

std::span<const SummonerSpell> summoner_spells() {
  return kSpells;
}

// Flash comes first for each role and the second spell depends on the role: Teleport for TOP,
// Smite for JUNGLE, Heal for BOTTOM, Exhaust for UTILITY. The pair holds copies of the rows.
std::array<SummonerSpell, 2> spells_for_role(std::string_view role) {
  const SummonerSpell& flash = kSpells[0];
  if (role == "TOP") return {flash, kSpells[2]};
  if (role == "JUNGLE") return {flash, kSpells[3]};
  if (role == "BOTTOM") return {flash, kSpells[4]};
  if (role == "UTILITY") return {flash, kSpells[5]};
  // MIDDLE has no test of its own and lands here with Ignite, as does a role text that is not
  // recognised.
  return {flash, kSpells[1]};
}

std::span<const RunePage> rune_pages() {
  return kRunePages;
}

// Gives each role two pages and lets the variant's lowest bit choose, so callers can pass a
// running number or a random value without reducing it first.
const RunePage& rune_page_for_role(std::string_view role, int variant) {
  // One row per role in the order of kRoles, holding indexes into kRunePages. The row {1, 0} means
  // Lethal Tempo for even variants and Conqueror for odd ones. Reordering kRoles or the page table
  // requires changing these numbers too.
  static constexpr std::array<std::array<int, 2>, 5> kByRole{
      {{0, 6}, {0, 2}, {2, 3}, {1, 0}, {4, 5}}};
  // A role that is not found gives the end position, so the index equals the size of kRoles.
  const auto role_index =
      static_cast<std::size_t>(std::ranges::find(kRoles, role) - kRoles.begin());
  // The bounds check catches that case and falls back to row 2, Electrocute or Arcane Comet,
  // instead of reading past the table.
  const auto& choices = kByRole[role_index < kByRole.size() ? role_index : 2];
  // Masking with 1 yields 0 or 1 for negative variants as well, where a remainder could be -1 and
  // index out of range. Variant 3 takes the second choice.
  return kRunePages[static_cast<std::size_t>(choices[static_cast<std::size_t>(variant & 1)])];
}

// Each plan lists two starting items, then the finished boots, then five later items in order. The
// starting pair ends with Health Potion for each role.
ItemPlan item_plan_for_role(std::string_view role) {
  if (role == "TOP") return {{1054, 2003}, 3047, {3078, 3071, 3065, 3075, 3068}};
  if (role == "JUNGLE") return {{1101, 2003}, 3111, {6693, 3142, 3071, 3065, 3075}};
  if (role == "BOTTOM") return {{1055, 2003}, 3006, {6672, 3031, 3094, 3036, 3153}};
  if (role == "UTILITY") return {{3865, 2003}, 3158, {3190, 3107, 3222, 3157, 3065}};
  // Covers MIDDLE and unrecognised roles, in line with the fallback of spells_for_role: Doran's
  // Ring, Sorcerer's Shoes and then Luden's Companion as the first large item.
  return {{1056, 2003}, 3020, {6655, 4645, 3089, 3135, 3157}};
}

}  // namespace qm::peers::gen
