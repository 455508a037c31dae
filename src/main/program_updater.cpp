/*
 * Makes the updater object the pages use, in one of two forms. With a data folder, a configuration
 * is built and given the running version, then an Updater is created from it and wrapped for the
 * shell. Without one, an object is made that answers checks and installs with a fixed reason. Both
 * forms share the UpdaterArea interface, so the shell handles them alike.
 */
#include "program_updater.hpp"

#include "platform/process_restart.hpp"
#include "updater/build_settings.hpp"
#include "updater/shell_area.hpp"

#include <boost/asio/post.hpp>

#ifdef QM_TEST_UPDATE
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#endif

namespace qm {
namespace {

#ifdef QM_TEST_UPDATE
// Test build: the update host, its authority and the key exist only once the test has made
// them, so the test leaves them in the data folder it gives the program.
std::expected<void, std::string> use_test_update_host(updater::UpdaterConfig& config,
                                                      const std::filesystem::path& data_dir) {
  const auto path = data_dir / "update-test-host.json";
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty text, which parses to a discarded value rather
  // than an object, so it ends in the same error as malformed JSON.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto host = nlohmann::json::parse(text, nullptr, false);
  // The object test comes first because value() throws on other types. The null default makes an
  // absent key fail is_string() just as a wrongly typed one does, so the get calls below cannot
  // throw.
  if (!host.is_object() || !host.value("endpoint", nlohmann::json()).is_string() ||
      !host.value("public_key", nlohmann::json()).is_string() ||
      !host.value("ca_pem", nlohmann::json()).is_string()) {
    return std::unexpected("update test build: " + path.string() + " is missing or incomplete");
  }
  config.endpoint = host["endpoint"].get<std::string>();
  config.public_key = host["public_key"].get<std::string>();
  config.extra_ca_pem = host["ca_pem"].get<std::string>();
  return {};
}
#endif

// Answers every operation with its failure, later and on `executor`, as the updater's
// operations always answer.
class UnavailableUpdater final : public shell::UpdaterArea {
 public:
  UnavailableUpdater(std::string reason, boost::asio::any_io_executor executor)
      : reason_(std::move(reason)), executor_(std::move(executor)) {}
  void check(Respond respond) override { fail(std::move(respond)); }
  void download_and_install(std::string, Progress, Respond respond) override {
    fail(std::move(respond));
  }
  std::expected<void, std::string> restart() override {
    return platform::restart_current_process();
  }

 private:
  void fail(Respond respond) const {
    // Posting keeps respond from running inside the caller's own call. The handler owns a copy of
    // the reason, so it does not depend on this object still existing when it runs.
    boost::asio::post(executor_, [respond = std::move(respond), reason = reason_] {
      respond(std::unexpected(reason));
    });
  }

  std::string reason_;
  boost::asio::any_io_executor executor_;
};

}  // namespace

std::shared_ptr<shell::UpdaterArea> make_unavailable_updater(
    std::string reason, boost::asio::any_io_executor executor) {
  return std::make_shared<UnavailableUpdater>(std::move(reason), std::move(executor));
}

std::expected<std::shared_ptr<shell::UpdaterArea>, std::string> make_program_updater(
    const std::filesystem::path& data_dir, const std::string& running_version,
    boost::asio::any_io_executor executor) {
  updater::UpdaterConfig config = updater::build_updater_config(data_dir);
  config.current_version = running_version;
#ifdef QM_TEST_UPDATE
  // Must come before create(), which takes the configuration by move.
  if (auto used = use_test_update_host(config, data_dir); !used) {
    return std::unexpected(used.error());
  }
#endif
  // The executor is copied here because the wrapper below still needs it.
  auto made = updater::Updater::create(executor, std::move(config));
  if (!made) return std::unexpected("the updater cannot work: " + made.error().message);
  return std::make_shared<updater::UpdaterShellArea>(std::move(*made), std::move(executor));
}

}  // namespace qm
