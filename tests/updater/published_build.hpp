#pragma once

// A newer build published the way a release is, for the tests that run the real program: the
// binary as the only file of its app folder without debug sections (they only make the archive
// large), packed, signed with minisign and announced in the update host's manifest; and the file
// that points a test build in `app_data` at that host.

#include "app/identity.hpp"
#include "cli_tools.hpp"
#include "peers/test_ca.hpp"
#include "peers/test_support.hpp"
#include "update_server.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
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
  const auto signature = sign_file(keys, archive, release_comment(version, "linux-x86_64"));
  if (!signature) return std::unexpected(signature.error());
  const std::string bytes = read_file(archive);
  server.put_file(name, bytes);
  server.set_manifest(
      {{"version", version},
       {"notes", notes},
       {"pub_date", "2026-12-10T09:00:00Z"},
       {"platforms",
        {{"linux-x86_64", {{"url", server.file_url(name)}, {"signature", base64(*signature)}}}}}});
  write_file(app_data / "update-test-host.json",
             nlohmann::json{{"endpoint", server.manifest_url()},
                            {"public_key", keys.public_key_base64},
                            {"ca_pem", ca.cert_pem()}}
                 .dump());
  return bytes.size();
}

// A home folder with the application's data folder, an update host on loopback TLS and the
// signing keys: the ground of the tests that update the real program.
class PublishedBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(app_data());
    auto ca = peers::TestCa::create(home_.path() / "ca");
    ASSERT_TRUE(ca) << ca.error();
    ca_.emplace(std::move(*ca));
    server_ = std::make_unique<UpdateServer>(*ca_);
    ASSERT_TRUE(server_->start());
    auto keys = make_key_pair(home_.path() / "keys");
    ASSERT_TRUE(keys) << keys.error();
    keys_ = std::move(*keys);
  }

  const std::filesystem::path& home() const { return home_.path(); }
  std::filesystem::path app_data() const { return home() / "data" / app::kAppIdentifier; }
  UpdateServer& server() { return *server_; }

  // Publishes `binary` as `version` and points the test build at the host; see publish_build.
  std::expected<std::size_t, std::string> publish(const std::string& binary,
                                                  const std::string& version,
                                                  const std::string& notes) {
    return publish_build(*server_, keys_, *ca_, home(), binary, version, notes, app_data());
  }

 private:
  peers::testing::TempFolder home_;
  std::optional<peers::TestCa> ca_;
  std::unique_ptr<UpdateServer> server_;
  KeyPair keys_;
};

}  // namespace qm::updater::testing
