#pragma once

#include <expected>
#include <functional>
#include <string>
#include <vector>

namespace qm::peers {

class GameClientSim;
class LiveGameSim;

// One account's evening on a loop: lobby, matchmaking, a champion select whose bans and picks
// change step by step, the game (the live-game simulator serving it, its clock following the
// script), the end of the game, and back to the lobby. Time is the caller's: advance_to()
// applies every step due by then, so tests step through it without sleeping.
class ScriptedMatch {
 public:
  struct Options {
    double game_speed = 10.0;   // game seconds per script second
    bool hide_enemies = false;  // enemy seats without summoner id and puuid, as in ranked
    bool red_side = false;      // the user's team on the red side (cells 5-9, team 2)
  };

  ScriptedMatch(GameClientSim& client, LiveGameSim& live, Options options);
  ScriptedMatch(GameClientSim& client, LiveGameSim& live);

  // Script seconds from the lobby to the next lobby.
  double cycle_seconds() const;
  // Script seconds at which the game starts within a cycle.
  double game_start_seconds() const;
  // Applies every step due by `seconds` since the script began, looping over cycles. While in
  // game the live game's clock is set from `seconds` whenever `seconds` moved since the last
  // call; held at one point, the clock is left to whoever runs it.
  std::expected<void, std::string> advance_to(double seconds);
  // Seconds since the start of the cycle, at the last advance_to().
  double cycle_position() const;
  // Take effect from the next champion-select step on.
  void set_hide_enemies(bool hide);
  void set_red_side(bool red);
  Options options() const { return options_; }

 private:
  struct Step {
    double at;
    std::function<std::expected<void, std::string>()> apply;
  };

  GameClientSim& client_;
  LiveGameSim& live_;
  Options options_;
  std::vector<Step> steps_;
  double cycle_ = 0.0;
  double game_start_ = 0.0;
  double cycle_start_ = 0.0;
  std::size_t next_ = 0;
  bool in_game_ = false;
  double last_seconds_ = -1.0;
};

}  // namespace qm::peers
