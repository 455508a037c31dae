#include "peers/roster.hpp"

#include <array>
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

}  // namespace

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
