/*
 * Runs the download of the ranked emblems against a simulated TLS host and checks three things
 * after each pass: the requests made, the lines logged and the files left in the folder. A pass
 * goes through the tiers in a fixed order, skips those whose file exists and announces each of the
 * others before asking for it. Two kinds of failure are kept apart: a bad status or a body that is
 * not a PNG costs only that tier, while a failed connection, a cut body or an unusable folder ends
 * the pass with a single error line. Faults must be queued on the host before the pass that is to
 * meet them.
 */
#include "emblems/emblem_download.hpp"

#include "app/runtime.hpp"
#include "command_harness.hpp"
#include "emblem_fixture.hpp"
#include "peers/emblem_host_sim.hpp"
#include "peers/test_ca.hpp"
#include "support/test_certs.hpp"
#include "support/tls_test_server.hpp"

#include <gtest/gtest.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

namespace qm::emblems {
namespace {

using peers::EmblemHostSim;
using peers::Fault;

// Copies the tiers into strings, as the requested tiers are compared as a vector of strings.
std::vector<std::string> all_tiers() {
  return {kRankedTiers.begin(), kRankedTiers.end()};
}

// The output lines a pass must give for these tiers. They are written before the fetch, so a tier
// that then fails is still among them.
std::vector<std::string> announced(const std::vector<std::string>& tiers) {
  std::vector<std::string> lines;
  for (const auto& tier : tiers) lines.push_back("Descargando emblema: " + tier);
  return lines;
}

// Each test gets its own home folder, host and log capture, so files and requests do not carry
// over. The host is declared after the authority it is built from and is therefore destroyed
// before it.
class EmblemDownload : public testing::Test {
 protected:
  void SetUp() override {
    auto ca = peers::TestCa::create(ca_dir_.path());
    ASSERT_TRUE(ca) << ca.error();
    ca_.emplace(std::move(*ca));
    host_ = std::make_unique<EmblemHostSim>(*ca_);
    ASSERT_TRUE(host_->start());
  }

  // Blocks until the pass has ended, which keeps the `place` reference valid and lets tests look
  // at files and logs straight after. get() also rethrows, so an exception that escapes the
  // download fails the test.
  void run_pass(const EmblemPlace& place) {
    boost::asio::co_spawn(
        runtime_.executor(),
        download_ranked_emblems(runtime_.executor(), place, {host_->base_url(), ca_->cert_pem()}),
        boost::asio::use_future)
        .get();
  }
  void run_pass() { run_pass(home_.place()); }

  // The tiers requested, in order.
  std::vector<std::string> requested() const {
    std::vector<std::string> tiers;
    for (const auto& request : host_->requests().all()) {
      // Steps over the 7 characters of "emblem-" and leaves off the 4 of ".png". In
      // "/x/emblem-gold.png", 18 characters long, the name starts at 10 and 18 - 10 - 4 leaves the
      // four letters of gold.
      const auto start = request.path.rfind("emblem-") + 7;
      tiers.push_back(request.path.substr(start, request.path.size() - start - 4));
    }
    return tiers;
  }

  testing_support::TempDir ca_dir_;
  test::TempHome home_;
  app::Runtime runtime_{2};
  std::optional<peers::TestCa> ca_;
  std::unique_ptr<EmblemHostSim> host_;
  testing_support::LogCapture logs_;
};

TEST_F(EmblemDownload, FirstStartCreatesTheFolderAndFetchesEveryTierInOrder) {
  run_pass();
  EXPECT_EQ(requested(), all_tiers());
  EXPECT_EQ(logs_.lines(app::LogStream::kOut), announced(all_tiers()));
  EXPECT_TRUE(logs_.lines(app::LogStream::kErr).empty());
  for (const auto tier : kRankedTiers) {
    EXPECT_EQ(test::TempHome::read(home_.emblem(tier)), EmblemHostSim::png(tier)) << tier;
  }
  // Only the ten emblems: no temporary file left behind.
  EXPECT_EQ(home_.folder_names().size(), 10u);
}

TEST_F(EmblemDownload, AllPresentMeansNoRequestAndNoLine) {
  // "old" is no image, yet no tier is asked for: the existence of the file decides, not its
  // content.
  for (const auto tier : kRankedTiers) home_.write(home_.emblem(tier), "old");
  run_pass();
  EXPECT_EQ(host_->requests().size(), 0u);
  EXPECT_TRUE(logs_.lines(app::LogStream::kOut).empty());
  EXPECT_TRUE(logs_.lines(app::LogStream::kErr).empty());
}

TEST_F(EmblemDownload, EmptyFileIsNeverReplaced) {
  home_.write(home_.emblem("gold"), "");
  run_pass();
  auto expected = all_tiers();
  // Every tier but gold is still fetched, so a present file skips only itself.
  std::erase(expected, "gold");
  EXPECT_EQ(requested(), expected);
  EXPECT_EQ(test::TempHome::read(home_.emblem("gold")), "");
}

// The status the host answers for gold and the exact error line it must lead to.
struct RefusalCase {
  unsigned status;
  std::string line;
};

class RefusedTier : public EmblemDownload, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedTier, IsSkippedAndAskedForAgainAtTheNextStart) {
  // The fault answers one request only, so the second pass below finds the host working again.
  host_->faults().push(EmblemHostSim::path_for("gold"), Fault::http_status(GetParam().status));
  run_pass();
  EXPECT_EQ(requested(), all_tiers());
  EXPECT_EQ(logs_.lines(app::LogStream::kErr), std::vector<std::string>{GetParam().line});
  EXPECT_FALSE(std::filesystem::exists(home_.emblem("gold")));
  EXPECT_TRUE(std::filesystem::exists(home_.emblem("platinum")));

  // Forgets the first pass, so that the next check sees only what the second one asked for: the
  // single tier without a file.
  host_->requests().clear();
  run_pass();
  EXPECT_EQ(requested(), std::vector<std::string>{"gold"});
  EXPECT_EQ(test::TempHome::read(home_.emblem("gold")), EmblemHostSim::png("gold"));
}

// 599 has no known reason phrase and gets the placeholder. 304 is not an error status, but it
// brings no image and is refused like the others.
INSTANTIATE_TEST_SUITE_P(
    Statuses, RefusedTier,
    testing::Values(
        RefusalCase{404, "No se pudo descargar el emblema de gold: 404 Not Found"},
        RefusalCase{503, "No se pudo descargar el emblema de gold: 503 Service Unavailable"},
        RefusalCase{599, "No se pudo descargar el emblema de gold: 599 <unknown status code>"},
        RefusalCase{304, "No se pudo descargar el emblema de gold: 304 Not Modified"}));

// A captive portal or a broken mirror answers 200 with something else: it is not kept as the
// emblem, and the pass goes on as for a refused tier.
class NotAnImage : public EmblemDownload, public testing::WithParamInterface<Fault> {};

TEST_P(NotAnImage, IsNotSavedAndThePassGoesOn) {
  host_->faults().push(EmblemHostSim::path_for("gold"), GetParam());
  run_pass();
  EXPECT_EQ(requested(), all_tiers());
  EXPECT_EQ(logs_.lines(app::LogStream::kErr),
            std::vector<std::string>{
                "No se pudo descargar el emblema de gold: la respuesta no es una imagen PNG"});
  EXPECT_FALSE(std::filesystem::exists(home_.emblem("gold")));
  // Nine of the ten: neither the bad body nor a temporary file for gold stays in the folder.
  EXPECT_EQ(home_.folder_names().size(), 9u);
}

// The last row is only the first 4 bytes of the 8-byte PNG signature, so a body that merely starts
// like an image must be refused too.
INSTANTIATE_TEST_SUITE_P(Bodies, NotAnImage,
                         testing::Values(Fault::non_json_body(), Fault::empty_ok(),
                                         Fault::http_status(200,
                                                            "<html>Sign in to the Wi-Fi</html>"),
                                         Fault::http_status(200, "\x89PNG")));

// The refused tier's status decides at once: its body, cut or endless, is not waited for (the
// pass has no deadline of its own).
TEST(EmblemDownloadErrors, AnErrorStatusWithAStalledBodyIsSkippedAtOnce) {
  static const auto authority = net::test::make_authority("Emblem Test Root");
  static const auto leaf =
      net::test::make_leaf(authority, {.dns_names = {"localhost"}, .ip_addresses = {"127.0.0.1"}});
  net::test::TlsTestServer host({leaf.cert_pem, leaf.key_pem, true},
                                [](const net::test::RecordedRequest& r) {
                                  net::test::Reply reply;
                                  // The signature followed by the request path is enough to be
                                  // kept as an emblem, so the tiers without a fault succeed
                                  // although the rest is no real image.
                                  reply.body = std::string("\x89PNG\r\n\x1a\n", 8) + r.target;
                                  if (r.target.ends_with("emblem-gold.png")) {
                                    reply.status = 503;
                                    reply.fault = net::test::Reply::Fault::stall_mid_body;
                                    // Only half of the signature arrives. If the body were looked
                                    // at before the status, the outcome would be a read error or
                                    // an endless wait instead of a skipped tier.
                                    reply.partial_bytes = 4;
                                  } else if (r.target.ends_with("emblem-silver.png")) {
                                    reply.status = 404;
                                    reply.fault = net::test::Reply::Fault::close_mid_body;
                                    reply.partial_bytes = 4;
                                  }
                                  return reply;
                                });
  test::TempHome home;
  testing_support::LogCapture logs;
  app::Runtime runtime{2};
  auto pass = boost::asio::co_spawn(
      runtime.executor(),
      download_ranked_emblems(runtime.executor(), home.place(),
                              {host.base_url() + "/ranked-emblem", authority.cert_pem}),
      boost::asio::use_future);
  // A bounded wait, so that a pass stuck on the stalled body shows up here as not ready. get()
  // would wait without limit.
  ASSERT_EQ(pass.wait_for(std::chrono::seconds(120)), std::future_status::ready);
  // Silver comes before gold because the errors follow the order of the tiers.
  EXPECT_EQ(logs.lines(app::LogStream::kErr),
            (std::vector<std::string>{
                "No se pudo descargar el emblema de silver: 404 Not Found",
                "No se pudo descargar el emblema de gold: 503 Service Unavailable"}));
  EXPECT_EQ(home.folder_names().size(), 8u);
}

TEST_F(EmblemDownload, NoNetworkEndsThePassAtTheFirstMissingTier) {
  // With iron present, the first tier that needs the network is bronze. It is announced and fails,
  // and the single error line shows that the eight after it are not tried.
  home_.write(home_.emblem("iron"), "old");
  host_->stop();
  run_pass();
  EXPECT_EQ(logs_.lines(app::LogStream::kOut), announced({"bronze"}));
  const auto errors = logs_.lines(app::LogStream::kErr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("Error descargando emblemas: error sending request for url (" +
                                    host_->base_url() + "/emblem-bronze.png)"))
      << errors[0];
  EXPECT_EQ(home_.folder_names(), std::vector<std::string>{"emblem-iron.png"});
}

TEST_F(EmblemDownload, BodyCutShortEndsThePassWithoutAFile) {
  host_->faults().push(EmblemHostSim::path_for("silver"), Fault::truncated_body());
  run_pass();
  // Gold and later tiers are not asked for: unlike a refused status, a body that breaks off ends
  // the whole pass.
  EXPECT_EQ(requested(), (std::vector<std::string>{"iron", "bronze", "silver"}));
  EXPECT_EQ(logs_.lines(app::LogStream::kOut), announced({"iron", "bronze", "silver"}));
  const auto errors = logs_.lines(app::LogStream::kErr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("Error descargando emblemas: error reading response body"))
      << errors[0];
  // Tiers finished before the failure are kept, and no part of silver is. The names are expected
  // in alphabetical order, not in the order of download.
  EXPECT_EQ(home_.folder_names(),
            (std::vector<std::string>{"emblem-bronze.png", "emblem-iron.png"}));
}

TEST_F(EmblemDownload, UnknownDataFolderEndsThePassBeforeAnyRequest) {
  // This place has no known data folder, so the pass fails before it can tell which emblems are
  // missing, and nothing is announced.
  run_pass(test::homeless_place());
  EXPECT_EQ(host_->requests().size(), 0u);
  EXPECT_EQ(logs_.lines(app::LogStream::kErr),
            std::vector<std::string>{"Error descargando emblemas: unknown path"});
  EXPECT_TRUE(logs_.lines(app::LogStream::kOut).empty());
}

TEST_F(EmblemDownload, FolderThatCannotBeCreatedEndsThePassBeforeAnyRequest) {
  // A file stands where the application's folder should be.
  home_.write(home_.emblem_folder().parent_path(), "not a folder");
  run_pass();
  EXPECT_EQ(host_->requests().size(), 0u);
  const auto errors = logs_.lines(app::LogStream::kErr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("Error descargando emblemas: ")) << errors[0];
  // The reason after the prefix is not fixed here, so the test only asks that there is one.
  EXPECT_GT(errors[0].size(), std::string("Error descargando emblemas: ").size());
}

}  // namespace
}  // namespace qm::emblems
