#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "peers/gen/catalog.hpp"

// Generated ranked history: accounts, and matches worked out from their kills, so that a
// match's summary, timeline and replay all tell the same story.
namespace qm::peers::gen {

struct Profile {
  std::string game_name;
  std::string tag_line;
  std::string puuid;
  std::int64_t summoner_id = 0;
  int profile_icon_id = 0;
  int summoner_level = 0;
  std::string role;        // main position
  std::vector<int> mains;  // champion ids, favourite first
  std::string tier;        // upper case
  std::string division;
  int league_points = 0;
  int wins = 0;
  int losses = 0;
};

// A roster player's profile, or one made up from the name.
Profile profile_for(std::string_view game_name, std::string_view tag_line);

struct MatchPlayer {
  int participant_id = 0;  // 1-5 blue (team 100), 6-10 red (team 200)
  int team_id = 100;
  std::string puuid;
  std::string game_name;
  std::string tag_line;
  const Champion* champion = nullptr;
  std::string position;
  std::array<SummonerSpell, 2> spells{};
  const RunePage* runes = nullptr;
  std::array<int, 7> items{};  // six slots and the trinket; 0 = empty
  int kills = 0, deaths = 0, assists = 0;
  int double_kills = 0, triple_kills = 0, quadra_kills = 0, penta_kills = 0;
  int largest_killing_streak = 0;
  bool first_blood_kill = false, first_tower_kill = false;
  int minions_killed = 0, jungle_minions_killed = 0;
  int gold_earned = 0;
  int champ_level = 1;
  int damage_to_champions = 0, physical_damage = 0, magic_damage = 0, true_damage = 0;
  int damage_taken = 0, self_mitigated = 0, total_heal = 0, shielded = 0;
  int cc_time = 0, damage_to_buildings = 0, damage_to_objectives = 0;
  int wards_placed = 0, wards_killed = 0, control_wards = 0, vision_score = 0;
  double score = 0.0;
  std::string performance_rank;
};

struct TimelineEvent {
  std::int64_t timestamp = 0;  // ms since the game began
  std::string type;            // CHAMPION_KILL, WARD_PLACED, ...
  int participant_id = 0, killer_id = 0, victim_id = 0, creator_id = 0;
  int team_id = 0, killer_team_id = 0;
  std::vector<int> assists;
  bool has_position = false;
  int x = 0, y = 0;
  int gold_reward = 0, item_id = 0;
  std::string ward_type, monster_type, monster_sub_type, building_type, tower_type, lane_type;
  bool has_combat_stats = false;
};

struct TeamObjectives {
  int tower = 0, dragon = 0, baron = 0, inhibitor = 0, rift_herald = 0, horde = 0;
};

struct Match {
  std::string id;
  std::int64_t start_ms = 0;  // ms since 1970
  int duration_s = 0;
  int local_index = 0;  // index of the owner in `players`
  int winning_team = 100;
  std::vector<MatchPlayer> players;            // participant ids 1..10 in order
  std::vector<TimelineEvent> events;           // in time order
  std::array<TeamObjectives, 2> objectives{};  // blue, red
  std::uint64_t seed = 0;

  const MatchPlayer& local() const { return players[static_cast<std::size_t>(local_index)]; }
  bool local_won() const { return local().team_id == winning_team; }
};

// The owner's ranked matches of the season, newest first, all on `platform` (such as "LA1").
std::vector<Match> season_matches(const Profile& owner, std::string_view platform,
                                  std::int64_t now_ms, int count);

// Where a participant stands at a moment (map units), for frames and the replay.
std::array<int, 2> position_at(const Match& match, const MatchPlayer& player,
                               std::int64_t timestamp, bool dead);

std::string performance_rank_for(double score);

}  // namespace qm::peers::gen
