#include "lcu/local_client.hpp"

#include "app/runtime.hpp"
#include "command_harness.hpp"
#include "peers/game_client_sim.hpp"
#include "peers/test_ca.hpp"

#include <gtest/gtest.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <set>

namespace qm::lcu {
namespace {

using testing_support::TempDir;

constexpr std::string_view kPassword = "pä$$-wörd";
// Base64 of "riot:pä$$-wörd" (UTF-8), worked out independently of the code under test.
constexpr std::string_view kAuthorization = "Basic cmlvdDpww6QkJC13w7ZyZA==";

class LocalClientTest : public testing::Test {
 protected:
  void SetUp() override {
    auto ca = peers::TestCa::create(tmp_.path() / "ca");
    ASSERT_TRUE(ca) << ca.error();
    ca_.emplace(std::move(*ca));
    sim_ = std::make_unique<peers::GameClientSim>(
        *ca_, peers::GameClientSim::Options{.password = std::string(kPassword)});
    ASSERT_TRUE(sim_->start());
    client_ = std::make_unique<LocalClient>(runtime_.executor(), ca_->cert_pem());
  }

  std::expected<net::HttpResponse, std::string> request(
      LcuCredentials credentials, std::string method, std::string path,
      std::optional<std::string> body = std::nullopt) {
    return boost::asio::co_spawn(
               runtime_.executor(),
               client_->request(credentials, std::move(method), std::move(path), std::move(body)),
               boost::asio::use_future)
        .get();
  }

  LcuCredentials credentials() const { return {sim_->port(), std::string(kPassword)}; }

  TempDir tmp_;
  app::Runtime runtime_{2};
  std::optional<peers::TestCa> ca_;
  std::unique_ptr<peers::GameClientSim> sim_;
  std::unique_ptr<LocalClient> client_;
};

TEST_F(LocalClientTest, RequestCarriesBasicAuthorizationAndNoOtherHeaderOfOurs) {
  testing_support::LogCapture logs;
  sim_->set_phase("ChampSelect");
  const auto reply = request(credentials(), "GET", "/lol-gameflow/v1/gameflow-phase");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "\"ChampSelect\"");

  const auto sent = sim_->requests().to("/lol-gameflow/v1/gameflow-phase");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("authorization"), std::string(kAuthorization));
  EXPECT_EQ(sim_->authorization(), kAuthorization);
  std::set<std::string> names;
  for (const auto& [name, value] : sent[0].headers) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"accept", "authorization", "host"}));
  EXPECT_TRUE(logs.lines(app::LogStream::kErr).empty());
  EXPECT_TRUE(logs.lines(app::LogStream::kOut).empty());
}

TEST_F(LocalClientTest, EmptyPasswordStillSendsTheUserAndTheColon) {
  const auto reply = request({sim_->port(), ""}, "GET", "/lol-gameflow/v1/gameflow-phase");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply->status, 401);  // the simulated client has a password of its own
  const auto sent = sim_->requests().all();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("authorization"), std::string("Basic cmlvdDo="));
}

TEST_F(LocalClientTest, JsonBodyGoesWithItsContentType) {
  const auto pages = sim_->rune_pages();
  const auto id = pages.back()["id"].get<std::int64_t>();
  const auto reply =
      request(credentials(), "PUT", "/lol-perks/v1/pages/" + std::to_string(id), R"({"name":"x"})");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply->status, 201);
  const auto sent = sim_->requests().all();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "PUT");
  EXPECT_EQ(sent[0].body, R"({"name":"x"})");
  EXPECT_EQ(sent[0].header("content-type"), std::string("application/json"));
}

TEST_F(LocalClientTest, TransportFailureTextHoldsNeitherPasswordNorHeader) {
  const std::uint16_t port = sim_->port();
  sim_->stop();
  const auto reply = request({port, std::string(kPassword)}, "GET", "/lol-perks/v1/pages");
  ASSERT_FALSE(reply);
  EXPECT_NE(reply.error().find("https://127.0.0.1:" + std::to_string(port) + "/lol-perks/v1/pages"),
            std::string::npos)
      << reply.error();
  EXPECT_EQ(reply.error().find(kPassword), std::string::npos);
  EXPECT_EQ(reply.error().find("cmlvdDpw"), std::string::npos);
}

TEST_F(LocalClientTest, SharedClientIsBuiltOnce) {
  const auto* first = &client_->build_local_client_http_client();
  ASSERT_TRUE(*first);
  EXPECT_EQ(first, &client_->build_local_client_http_client());
}

TEST_F(LocalClientTest, ClientThatCannotBeBuiltFailsEveryRequestWithItsText) {
  LocalClient broken(runtime_.executor(), "-----BEGIN CERTIFICATE-----\nnot a certificate\n");
  const auto& built = broken.build_local_client_http_client();
  ASSERT_FALSE(built);
  EXPECT_TRUE(built.error().starts_with("No se pudo construir el cliente del LCU"));
  client_ = std::make_unique<LocalClient>(runtime_.executor(), "not a certificate");
  for (int i = 0; i < 2; ++i) {
    const auto reply = request(credentials(), "GET", "/lol-perks/v1/pages");
    ASSERT_FALSE(reply);
    EXPECT_TRUE(reply.error().starts_with("No se pudo construir el cliente del LCU"))
        << reply.error();
  }
  EXPECT_EQ(sim_->requests().size(), 0u);
}

}  // namespace
}  // namespace qm::lcu
