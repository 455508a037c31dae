#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "peers/gen/catalog.hpp"

namespace qm::peers::gen {

struct LiveParticipant {
  std::string game_name;
  std::string tag_line;
  const Champion* champion = nullptr;
  std::string position;  // TOP ... UTILITY
  std::string team;      // "ORDER" or "CHAOS"
  int skin_id = 0;
};

struct LiveEvent {
  std::string name;
  double time = 0.0;
  nlohmann::json fields;  // members besides EventID, EventName and EventTime
};

struct HeldItem {
  int item_id;
  int count;
  int slot;
};

// What a game may vary besides its seed. Players 0-4 are the user's team whatever its side.
struct LiveVariant {
  bool user_on_chaos = false;  // the user's team plays on the red side ("CHAOS", turrets "T2")
  bool baron_stolen = false;   // the losing side's jungler steals the Baron
  bool high_farm = false;      // laners farm well enough for the good-farm tag
};

// One whole game worked out in advance from a seed: its events in time order and every
// player's state as a function of the game clock, so that any moment can be served.
class LiveGameScript {
 public:
  LiveGameScript(std::vector<LiveParticipant> players, int active_index, std::uint64_t seed,
                 double duration, bool order_wins, LiveVariant variant = {});

  const std::vector<LiveParticipant>& players() const { return players_; }
  int active_index() const { return active_index_; }
  double duration() const { return duration_; }
  bool order_wins() const { return order_wins_; }
  const LiveVariant& variant() const { return variant_; }
  // "ORDER" or "CHAOS" for team 0 (players 0-4, the user's) or team 1.
  std::string side_name(int team) const;
  const std::vector<LiveEvent>& events() const { return events_; }

  int level(int player, double t) const;
  int kills(int player, double t) const;
  int deaths(int player, double t) const;
  int assists(int player, double t) const;
  int creep_score(int player, double t) const;
  double ward_score(int player, double t) const;
  double current_gold(int player, double t) const;
  // Seconds until the player respawns, while dead.
  std::optional<double> respawn_remaining(int player, double t) const;
  std::vector<HeldItem> items(int player, double t) const;

 private:
  struct Kill {
    double time;
    int killer;
    int victim;
    std::vector<int> assisters;
  };
  struct Death {
    double at;
    double seconds;
  };

  void plan_kills(std::uint64_t seed);
  void plan_objectives(std::uint64_t seed);
  void add_kill(const Kill& kill, std::vector<double>& last_kill, std::vector<int>& streak);
  bool alive(int player, double t) const;
  std::string side_tag(int team) const;
  int winner() const;

  std::vector<LiveParticipant> players_;
  int active_index_;
  double duration_;
  bool order_wins_;
  LiveVariant variant_;
  std::vector<Kill> kills_;
  std::vector<std::vector<Death>> deaths_;
  std::vector<LiveEvent> events_;
  std::vector<std::vector<double>> purchase_jitter_;
};

// Base respawn time by level, stretched later in the game as the real game does.
double respawn_seconds(int level, double game_time);

}  // namespace qm::peers::gen
