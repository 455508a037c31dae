#pragma once

// A champion select end to end: the simulated game client (found through its lockfile) and the
// simulated analytics backend over TLS on loopback, and the real command on a real runtime.

#include "champ_select/champ_select_command.hpp"
#include "command_harness.hpp"
#include "peers/backend_sim.hpp"
#include "peers/game_client_sim.hpp"
#include "peers/lockfile_locator.hpp"
#include "peers/test_ca.hpp"

#include <gtest/gtest.h>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::champ_select::testing {

using peers::LockfileLocator;

// One seat of a session as the client sends it.
struct Seat {
  std::int64_t summoner_id = 0;
  std::int64_t cell_id = 0;
  std::int64_t champion_id = 0;
  std::string puuid;
  std::string position;
};

nlohmann::json seat_json(const Seat& seat);
// A session with the given teams, local cell and actions (timer "BAN_PICK", 30000 ms).
nlohmann::json session_json(const std::vector<Seat>& my_team, const std::vector<Seat>& their_team,
                            std::int64_t local_cell_id,
                            nlohmann::json actions = nlohmann::json::array());
// The seat of roster player `index` (0-4 the local team, 5-9 the enemies), as the client shows it.
Seat roster_seat(std::size_t index);

class ChampSelectWorld : public ::testing::Test {
 protected:
  void SetUp() override;

  // Calls `get_champ_select` through the command table and waits for its answer.
  app::Reply call(std::string_view payload);
  app::Reply call_region(std::string_view region);
  // The answer parsed, members in the order written; fails the test when the call was rejected.
  nlohmann::ordered_json answer(std::string_view region = "la1");

  lcu::LcuCredentials credentials();
  // Runs a coroutine on the runtime and waits for it.
  template <class T>
  T run(boost::asio::awaitable<T> task) {
    return boost::asio::co_spawn(harness_.runtime().executor(), std::move(task),
                                 boost::asio::use_future)
        .get();
  }

  std::vector<nlohmann::json> analysis_bodies();
  std::size_t lookup_count() const;
  std::vector<std::string> log_lines() const { return logs_.lines(); }

  testing_support::TempDir dir_;
  std::optional<peers::TestCa> ca_;
  std::unique_ptr<peers::GameClientSim> client_;
  std::unique_ptr<peers::BackendSim> backend_;
  testing_support::CommandHarness harness_{4};
  ChampSelectPeers peers_;
  testing_support::LogCapture logs_;
};

}  // namespace qm::champ_select::testing
