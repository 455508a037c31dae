#pragma once

// A newer build published the way a release is, for the tests that run the real program: the
// binary as the only file of its app folder without debug sections (they only make the archive
// large), packed, signed with minisign and announced in the update host's manifest; and the file
// that points a test build in `app_data` at that host.

#include "cli_tools.hpp"
#include "peers/test_ca.hpp"
#include "update_server.hpp"

#include <nlohmann/json.hpp>

#include <expected>
#include <filesystem>
#include <string>

namespace qm::updater::testing {

// Returns the archive's size in bytes.
inline std::expected<std::size_t, std::string> publish_build(
    UpdateServer& server, const KeyPair& keys, const peers::TestCa& ca,
    const std::filesystem::path& work, const std::string& binary, const std::string& version,
    const std::string& notes, const std::filesystem::path& app_data) {
  const auto build = work / "release" / "quillmere";
  std::filesystem::create_directories(build.parent_path());
  if (run_quietly("objcopy --strip-debug '" + binary + "' '" + build.string() + "'") != 0)
    return std::unexpected("objcopy failed on " + binary);
  const std::string name = "quillmere-" + version + ".tar.gz";
  const auto archive = work / name;
  if (auto packed = tar_folder(build.parent_path(), archive); !packed)
    return std::unexpected(packed.error());
  const auto signature = sign_file(keys, archive, "quillmere " + version);
  if (!signature) return std::unexpected(signature.error());
  const std::string bytes = read_file(archive);
  server.put_file(name, bytes);
  server.set_manifest({{"version", version},
                       {"notes", notes},
                       {"pub_date", "2026-12-10T09:00:00Z"},
                       {"platforms",
                        {{"linux-x86_64",
                          {{"url", server.file_url(name)}, {"signature", base64(*signature)}}}}}});
  write_file(app_data / "update-test-host.json",
             nlohmann::json{{"endpoint", server.manifest_url()},
                            {"public_key", keys.public_key_base64},
                            {"ca_pem", ca.cert_pem()}}
                 .dump());
  return bytes.size();
}

}  // namespace qm::updater::testing
