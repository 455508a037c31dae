#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qm::peers {

// The ten players of the scripted champion select and game. The game client, the live game
// and the analytics backend all know them by the same names, ids and picks, so a test can
// follow one player across every peer.
struct RosterPlayer {
  std::string game_name;
  std::string tag_line;
  std::string puuid;
  std::int64_t summoner_id;
  int profile_icon_id;
  int summoner_level;
  std::string tier;      // upper case, such as "GOLD"
  std::string division;  // such as "II"
  int league_points;
  int wins;
  int losses;
  std::string position;  // TOP, JUNGLE, MIDDLE, BOTTOM or UTILITY
  int champion_id;       // the champion picked in the scripted champion select
  int ban_champion_id;   // the champion this player bans
  bool my_team;          // cells 0-4 (blue side, "ORDER"); the others are cells 5-9
  int cell_id;
};

// Players 0-4 are the local player's team, 5-9 the enemy team.
std::span<const RosterPlayer> roster();
// The user of the simulated client (cell 2, "Vantrel#LAN").
const RosterPlayer& local_player();
// An account the analytics backend finds by name: the ten players above, then accounts whose
// seasons each tell a different story (a one-trick, a smurf, an empty account, ...).
struct SearchableAccount {
  std::string game_name;
  std::string tag_line;
  std::string region;   // as the pages send it, such as "la1"
  std::string profile;  // what the season shows, such as "one-trick" or "scripted"
};
std::span<const SearchableAccount> searchable_accounts();
const SearchableAccount* find_searchable(std::string_view game_name, std::string_view tag_line);

// The puuid the simulators give an account: 78 characters, stable for a name and tag.
std::string puuid_for(std::string_view game_name, std::string_view tag_line);

}  // namespace qm::peers
