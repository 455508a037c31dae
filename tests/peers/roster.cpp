/*
 * Builds two fixed tables on first use, the scripted players and the accounts that can be searched
 * by name, and hands out views into them. The second table starts with a copy of the first, so
 * building it triggers the building of the roster, never the reverse. Generated numbers and puuids
 * are seeded from names, so they repeat from run to run.
 */
#include "peers/roster.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "peers/gen/rng.hpp"

namespace qm::peers {
namespace {

std::vector<RosterPlayer> build_roster() {
  struct Seed {
    const char* name;
    const char* tag;
    std::int64_t summoner_id;
    const char* tier;
    const char* division;
    const char* position;
    int champion;
    int ban;
  };
  // The order is part of the data: the index becomes cell_id, the first five form the local team,
  // and local_player() picks index 2.
  static constexpr std::array<Seed, 10> kSeeds{{
      {"Señor Ñandú", "LAN", 3164827791, "PLATINUM", "II", "TOP", 266, 157},
      {"김민수", "KR1", 2894410057, "EMERALD", "IV", "JUNGLE", 64, 238},
      {"Vantrel", "LAN", 3570218846, "GOLD", "I", "MIDDLE", 103, 200},
      {"Zoë Ångström", "EUW", 4012739915, "GOLD", "III", "BOTTOM", 145, 555},
      {"ΣΟΦΙΑ", "GR1", 2755301624, "SILVER", "I", "UTILITY", 412, 1},
      {"Łucja", "EUNE", 3318950472, "PLATINUM", "IV", "TOP", 122, 67},
      {"Ｋｉｔｓｕｎｅ", "JP1", 3903287150, "EMERALD", "III", "JUNGLE", 62, 84},
      {"Mañana Sin Fin", "LAS", 2671049938, "GOLD", "II", "MIDDLE", 134, 121},
      {"Tiago Ação", "BR1", 3482116604, "DIAMOND", "IV", "BOTTOM", 222, 89},
      {"Ирина", "RU1", 2930475563, "GOLD", "IV", "UTILITY", 111, 39},
  }};
  std::vector<RosterPlayer> players;
  int cell = 0;
  for (const auto& seed : kSeeds) {
    // Each player has a generator seeded from the name alone, so adding or moving a row leaves the
    // others' numbers as they were. Within a row the draws depend on their order: wins comes
    // first, then the fields as listed, and a new draw in between shifts those after it.
    gen::Rng rng(gen::hash_text(seed.name, 17));
    const int wins = rng.between(40, 160);
    players.push_back(RosterPlayer{
        .game_name = seed.name,
        .tag_line = seed.tag,
        .puuid = puuid_for(seed.name, seed.tag),
        .summoner_id = seed.summoner_id,
        .profile_icon_id = rng.between(3000, 6200),
        .summoner_level = rng.between(60, 520),
        .tier = seed.tier,
        .division = seed.division,
        .league_points = rng.between(0, 99),
        .wins = wins,
        .losses = wins + rng.between(-20, 20),
        .position = seed.position,
        .champion_id = seed.champion,
        .ban_champion_id = seed.ban,
        .my_team = cell < 5,
        .cell_id = cell,
    });
    ++cell;
  }
  return players;
}

std::string region_for_tag(std::string_view tag) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kRegions{{
      {"LAN", "la1"},
      {"LAS", "la2"},
      {"KR1", "kr"},
      {"EUW", "euw1"},
      {"GR1", "eun1"},
      {"EUNE", "eun1"},
      {"JP1", "jp1"},
      {"BR1", "br1"},
      {"RU1", "ru"},
  }};
  // Tags are compared exactly, case included; one that is not in the table falls back to "la1".
  for (const auto& [known, region] : kRegions) {
    if (known == tag) return std::string(region);
  }
  return "la1";
}

std::vector<SearchableAccount> build_searchable() {
  std::vector<SearchableAccount> out;
  for (const auto& player : roster()) {
    out.push_back({player.game_name, player.tag_line, region_for_tag(player.tag_line), "scripted"});
  }
  // Names carry markup characters, quotes, right-to-left text and an overlong name on purpose:
  // the pages must show them as text.
  out.push_back({"Ahri <3", "LAN", "la1", "one-trick"});
  out.push_back({"Tom & \"Jerry\"", "EUW", "euw1", "smurf"});
  out.push_back({"Perdido en la Grieta", "LAS", "la2", "struggling"});
  out.push_back({"نور الهدى", "EUW", "euw1", "vision-support"});
  out.push_back({"Aspirante Eterno a Tirador de la Grieta del Invocador Más Paciente", "LAN", "la1",
                 "farming-marksman"});
  out.push_back({"Nuevo Recluta", "NA1", "na1", "five-games"});
  out.push_back({"Cuenta Vacía", "BR1", "br1", "no-games"});
  out.push_back({"O'Brien Flex", "OC1", "oc1", "flex-only"});
  return out;
}

bool same_ascii_folded(std::string_view a, std::string_view b) {
  // Lengths must match too. The bytes go in as unsigned char because std::tolower is undefined for
  // negative values, which the bytes of UTF-8 names can be where char is signed.
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::span<const SearchableAccount> searchable_accounts() {
  static const std::vector<SearchableAccount> accounts = build_searchable();
  return accounts;
}

const SearchableAccount* find_searchable(std::string_view game_name, std::string_view tag_line) {
  for (const auto& account : searchable_accounts()) {
    if (same_ascii_folded(account.game_name, game_name) &&
        same_ascii_folded(account.tag_line, tag_line)) {
      // Points into a static vector that is not changed once built, so the pointer stays valid and
      // callers can compare addresses.
      return &account;
    }
  }
  return nullptr;
}

std::span<const RosterPlayer> roster() {
  static const std::vector<RosterPlayer> players = build_roster();
  return players;
}

const RosterPlayer& local_player() {
  return roster()[2];
}

std::string puuid_for(std::string_view game_name, std::string_view tag_line) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  // The "#" keeps name and tag apart, so "ab" with "c" and "a" with "bc" hash different text. The
  // spelling is hashed as given, without the case folding of find_searchable, so pass the stored
  // name and tag.
  std::string key(game_name);
  key += '#';
  key += tag_line;
  gen::Rng rng(gen::hash_text(key, 0x5eed));
  std::string puuid;
  puuid.reserve(78);
  while (puuid.size() < 78) puuid.push_back(kAlphabet[rng.next() % kAlphabet.size()]);
  return puuid;
}

}  // namespace qm::peers
