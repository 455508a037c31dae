/*
 * Lays out one cycle as a list of timed steps when constructed, then replays it against the client
 * and live-game simulators as the caller moves time forward. advance_to keeps a cursor into the
 * list and the start time of the current cycle, and relies on the steps being in time order. The
 * steps capture this, so the object must stay where it was built.
 */
#include "peers/scripted_match.hpp"

#include <algorithm>

#include "peers/game_client_sim.hpp"
#include "peers/gen/champ_select_script.hpp"
#include "peers/live_game_sim.hpp"

namespace qm::peers {
namespace {

using Result = std::expected<void, std::string>;

}  // namespace

ScriptedMatch::ScriptedMatch(GameClientSim& client, LiveGameSim& live)
    : ScriptedMatch(client, live, Options{}) {}

ScriptedMatch::ScriptedMatch(GameClientSim& client, LiveGameSim& live, Options options)
    : client_(client), live_(live), options_(options) {
  auto phase = [this](double at, std::string name) {
    steps_.push_back({at, [this, name] {
                        client_.set_phase(name);
                        return Result{};
                      }});
  };
  phase(0, "Lobby");
  phase(4, "Matchmaking");
  phase(8, "ReadyCheck");
  const double select_start = 10;
  phase(select_start, "ChampSelect");
  int counter = 1;
  for (const auto& moment : gen::champ_select_moments()) {
    steps_.push_back({select_start + moment.at, [this, moment, counter] {
                        // Options are read when the step runs, not when it is built, which is how
                        // the setters affect later steps.
                        auto session =
                            gen::champ_select_session_json(moment, options_.hide_enemies, counter);
                        if (options_.red_side) session = gen::on_red_side(std::move(session));
                        client_.set_session(std::move(session));
                        return Result{};
                      }});
    ++counter;
  }
  game_start_ = select_start + gen::champ_select_length();
  steps_.push_back({game_start_, [this] {
                      client_.end_session();
                      client_.set_phase("GameStart");
                      live_.set_game_time(0.0);
                      in_game_ = true;
                      // The live simulator may already be running. If start() fails, the cursor
                      // stays on this step and the next advance_to() runs it again.
                      if (!live_.running()) return live_.start();
                      return Result{};
                    }});
  phase(game_start_ + 5, "InProgress");
  // Converts game seconds to script seconds: 900 at speed 100 last 9. The game must last at least
  // 3 script seconds for "InProgress" at +5 to stay ahead of "WaitingForStats".
  const double game_end = game_start_ + live_.duration() / options_.game_speed;
  phase(game_end + 2, "WaitingForStats");
  phase(game_end + 7, "PreEndOfGame");
  steps_.push_back({game_end + 10, [this] {
                      in_game_ = false;
                      live_.stop();
                      client_.set_phase("EndOfGame");
                      return Result{};
                    }});
  cycle_ = game_end + 20;
}

double ScriptedMatch::cycle_seconds() const {
  return cycle_;
}
double ScriptedMatch::game_start_seconds() const {
  return game_start_;
}

std::expected<void, std::string> ScriptedMatch::advance_to(double seconds) {
  while (cycle_start_ + steps_[next_].at <= seconds) {
    if (auto applied = steps_[next_].apply(); !applied) return applied;
    if (++next_ == steps_.size()) {
      next_ = 0;
      cycle_start_ += cycle_;
    }
  }
  if (in_game_ && seconds != last_seconds_) {
    // Six script seconds into the game at speed 100 give 600. The clamp holds the clock at the
    // full duration during the 10 seconds between the game's end and stop().
    const double game_time = (seconds - cycle_start_ - game_start_) * options_.game_speed;
    live_.set_game_time(std::clamp(game_time, 0.0, live_.duration()));
  }
  last_seconds_ = seconds;
  return {};
}

double ScriptedMatch::cycle_position() const {
  // Before the first advance_to(), last_seconds_ is -1, which this reports as 0.
  return std::max(0.0, last_seconds_ - cycle_start_);
}

void ScriptedMatch::set_hide_enemies(bool hide) {
  options_.hide_enemies = hide;
}

void ScriptedMatch::set_red_side(bool red) {
  options_.red_side = red;
}

}  // namespace qm::peers
