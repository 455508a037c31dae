#include "program_endpoints.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qm {
namespace {

std::expected<std::string, std::string> read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("demo profile: cannot read " + path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string report_folder() {
#ifdef QM_TEST_AUTOMATION
  // Test build: every check runs simulators of its own, in a folder it names at run time.
  if (const char* folder = std::getenv("QM_TEST_DEMO_DIR"); folder != nullptr && *folder) {
    return folder;
  }
#endif
  return QM_DEMO_DIR;
}

}  // namespace

// The demo build talks to the simulators. Their ports and test authority exist only once they
// run, so the build names a folder where the start script leaves the simulators' own report
// (endpoints.json: the addresses and the path of their CA certificate).
std::expected<app::Endpoints, std::string> program_endpoints() {
  const std::string folder = report_folder();
  auto report = read_text(folder + "/endpoints.json");
  if (!report) return std::unexpected(report.error());
  const auto settings = nlohmann::json::parse(*report, nullptr, false);
  if (!settings.is_object() || !settings.contains("ca_pem") || !settings["ca_pem"].is_string()) {
    return std::unexpected("demo profile: " + folder + "/endpoints.json names no ca_pem");
  }
  auto ca = read_text(settings["ca_pem"].get<std::string>());
  if (!ca) return std::unexpected(ca.error());

  app::Endpoints endpoints;
  endpoints.backend_base_url = settings.value("backend_base_url", std::string());
  endpoints.emblem_base_url = settings.value("emblem_base_url", std::string());
  endpoints.live_game_base_url = settings.value("live_game_base_url", endpoints.live_game_base_url);
  endpoints.backend_extra_ca_pem = *ca;
  endpoints.game_client_root_pem = *ca;
  return endpoints;
}

}  // namespace qm
