#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

// Fixed game data the simulators draw on: champions with their real numeric keys and asset
// ids, items, summoner spells and rune pages, so that the pages' static-data lookups resolve.
namespace qm::peers::gen {

struct Champion {
  int id;
  std::string_view name;      // display name
  std::string_view asset_id;  // the static data's id
  std::string_view role;      // TOP, JUNGLE, MIDDLE, BOTTOM or UTILITY
  std::string_view resource;  // MANA, ENERGY, NONE, ...
};

struct Item {
  int id;
  std::string_view name;
  int price;
  bool consumable;
};

struct SummonerSpell {
  int id;
  std::string_view name;   // as the live game shows it
  std::string_view image;  // the static data's image name, such as "SummonerFlash"
};

struct RunePage {
  std::string_view name;
  int primary_style;
  int sub_style;
  std::array<int, 9> perks;
  std::string_view keystone_name;
  std::string_view keystone_icon;
  std::string_view primary_tree;
  std::string_view sub_tree;
  std::string_view sub_tree_icon;
};

// A role's usual purchases, in order: the start, boots and the core items.
struct ItemPlan {
  std::vector<int> start;
  int boots;
  std::vector<int> core;
};

std::span<const Champion> champions();
const Champion& champion(int id);  // the first champion when the id is unknown
const Champion* find_champion(int id);
const Champion* find_champion_by_asset(std::string_view asset_id);
std::vector<const Champion*> champions_for_role(std::string_view role);

std::span<const Item> items();
const Item& item(int id);

std::span<const SummonerSpell> summoner_spells();
// The two spells a role takes: Flash and the role's second spell.
std::array<SummonerSpell, 2> spells_for_role(std::string_view role);

std::span<const RunePage> rune_pages();
const RunePage& rune_page_for_role(std::string_view role, int variant);

ItemPlan item_plan_for_role(std::string_view role);

constexpr std::array<std::string_view, 5> kRoles{"TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"};

}  // namespace qm::peers::gen
