#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qm::peers::gen {

// One moment of the scripted champion select: what each of the ten cells shows.
struct SelectMoment {
  double at = 0.0;  // seconds since champion select began
  std::string timer_phase;
  double time_left_ms = 0.0;
  double phase_total_ms = 0.0;
  std::array<int, 10> hovered{};  // champion shown per cell (0: none)
  std::array<bool, 10> locked{};
  std::array<int, 10> bans{};  // champion banned by each cell's ban action (0: none yet)
  std::array<bool, 10> bans_done{};
  int active_pick_group = -1;  // pick group in progress, -1 when none
  bool bans_active = false;
};

// The scripted champion select from planning to finalisation: bans, then picks one group at
// a time, with the local player changing the hovered champion once before locking.
std::vector<SelectMoment> champ_select_moments();
// Seconds from its start until the game begins.
double champ_select_length();

// The session document as the client serves it at one moment.
nlohmann::json champ_select_session_json(const SelectMoment& moment, bool hide_enemies,
                                         int counter);

// The same session with the user's team on the red side: its cells are 5-9 and its team 2,
// the enemies' cells 0-4 and their team 1.
nlohmann::json on_red_side(nlohmann::json session);

}  // namespace qm::peers::gen
