#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/identity.hpp"

namespace qm::updater {

// The manifest's name for the platform this program was built for.
constexpr std::string_view build_platform_key() {
#if defined(_WIN32) && (defined(_M_X64) || defined(__x86_64__))
  return "windows-x86_64";
#elif defined(__linux__) && defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__linux__) && defined(__aarch64__)
  return "linux-aarch64";
#else
  return "unsupported";
#endif
}

struct UpdaterConfig {
  // The update manifest: an https address.
  std::string endpoint;
  // The Base64 text of a minisign public-key file; only updates signed with its key install.
  std::string public_key;
  // The running program's version, a semantic version.
  std::string current_version;
  // The application's own data folder; the install area lies in it.
  std::filesystem::path install_root;
  // The program file inside an app folder, started after an update.
  std::string executable_name = std::string(app::kProductName);
  std::string platform = std::string(build_platform_key());
  // Trusted besides the system's authorities (a test's CA); empty in release builds.
  std::string extra_ca_pem;
  std::uint64_t max_manifest_bytes = std::uint64_t{1} << 20;
  std::uint64_t max_download_bytes = std::uint64_t{512} << 20;
};

}  // namespace qm::updater
