#include "program_updater.hpp"

#include "updater/build_settings.hpp"
#include "updater/shell_area.hpp"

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
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto host = nlohmann::json::parse(text, nullptr, false);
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

}  // namespace

std::expected<std::shared_ptr<shell::UpdaterArea>, std::string> make_program_updater(
    const std::filesystem::path& data_dir, const std::string& running_version,
    boost::asio::any_io_executor executor) {
  updater::UpdaterConfig config = updater::build_updater_config(data_dir);
  config.current_version = running_version;
#ifdef QM_TEST_UPDATE
  if (auto used = use_test_update_host(config, data_dir); !used) {
    return std::unexpected(used.error());
  }
#endif
  auto made = updater::Updater::create(executor, std::move(config));
  if (!made) return std::unexpected("the updater cannot work: " + made.error().message);
  return std::make_shared<updater::UpdaterShellArea>(std::move(*made), std::move(executor));
}

}  // namespace qm
