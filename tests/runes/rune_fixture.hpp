/*
 * Gives rune command tests a whole path to run on: a command called by name goes through the
 * command table, finds the simulated client and talks to it with a client that holds the test
 * authority's certificate. SetUp wires these parts together, and the helpers return either command
 * replies or the requests the simulator received.
 */
#pragma once

#include "command_harness.hpp"
#include "json/value.hpp"
#include "lcu/fake_locator.hpp"
#include "lcu/game_client_finder.hpp"
#include "lcu/local_client.hpp"
#include "peers/game_client_sim.hpp"
#include "peers/test_ca.hpp"
#include "runes/rune_commands.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace qm::runes::test {

inline constexpr std::string_view kPassword = "rünes-secret";
inline constexpr std::string_view kAuthorization = "cmlvdDpyw7xuZXMtc2VjcmV0";  // base64 only

// The simulated game client found through the lockfile beside its executable, and the two rune
// commands on a real command table and runtime.
class RuneCommands : public testing::Test {
 protected:
  // The certificate authority comes first because both the simulator and the local client are
  // built from it. A failed ASSERT returns from SetUp at once, and GoogleTest then skips the test
  // body, so no test runs on half-built members.
  void SetUp() override {
    auto ca = peers::TestCa::create(tmp_.path() / "ca");
    ASSERT_TRUE(ca) << ca.error();
    ca_.emplace(std::move(*ca));
    sim_ = std::make_unique<peers::GameClientSim>(
        *ca_, peers::GameClientSim::Options{.lockfile_folder = tmp_.path() / "client",
                                            .password = std::string(kPassword)});
    ASSERT_TRUE(sim_->start());
    // The finder shares this locator, so the path has to lie in the folder given to the simulator
    // for its lockfile.
    locator_->executable = tmp_.path() / "client" / "LeagueClient.exe";
    add_rune_commands(
        harness_.table(), std::make_shared<lcu::GameClientFinder>(locator_),
        std::make_shared<lcu::LocalClient>(harness_.runtime().executor(), ca_->cert_pem()));
  }

  // A name missing from the table fails the test but still yields an error reply, so the caller
  // never dereferences an empty result.
  app::Reply call(const std::string& name, std::string_view payload) {
    auto reply = harness_.call(name, payload);
    EXPECT_TRUE(reply) << name << " is not in the table";
    return reply ? *reply : app::Reply(std::unexpected(std::string("not found")));
  }
  app::Reply get_runes() {
    return call("get_champion_runes", R"({"championId":103,"position":"MID"})");
  }
  app::Reply import(std::string_view payload =
                        R"({"primaryStyleId":8100,"subStyleId":8300,)"
                        R"("selectedPerkIds":[8112,8139],"name":"Mi página"})") {
    return call("import_rune_page", payload);
  }

  std::vector<std::string> paths_requested() const {
    std::vector<std::string> paths;
    for (const auto& request : sim_->requests().all())
      paths.push_back(request.method + " " + request.path);
    return paths;
  }

  static json::Value parse(std::string_view text) { return json::parse_value_body(text).value(); }

  // Members are destroyed in reverse order, so the simulator goes before the authority and the
  // folder it was built from.
  testing_support::TempDir tmp_;
  std::optional<peers::TestCa> ca_;
  std::unique_ptr<peers::GameClientSim> sim_;
  std::shared_ptr<lcu::test::FakeLocator> locator_ = std::make_shared<lcu::test::FakeLocator>();
  testing_support::CommandHarness harness_;
  testing_support::LogCapture logs_;
};

}  // namespace qm::runes::test
