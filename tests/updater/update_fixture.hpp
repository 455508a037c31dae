/*
 * Builds a complete update scene in a temporary folder for the tests derived from it. SetUp
 * creates a CA, starts the host with a certificate from it, makes two key pairs, lays out the
 * running version and publishes a good artifact. A test then changes the manifest or a file on the
 * host, makes an Updater configured for that host and drives its coroutines on the shared `ioc_`.
 * Afterwards the install folder on disk shows whether the update took effect or left everything as
 * it was.
 */
#pragma once

// A per-user install area with version 1.0.0 running, an update host on loopback TLS that
// offers a signed 1.2.3, and the minisign keys: the ground of the update tests.

#include "app/identity.hpp"
#include "updater/updater.hpp"

#include "cli_tools.hpp"
#include "peers/test_support.hpp"
#include "update_server.hpp"

#include <gtest/gtest.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::updater {

namespace fs = std::filesystem;
namespace asio = boost::asio;
using testing::KeyPair;
using testing::SignMode;

// Used both as the manifest's platform key and in the signed comment, so the two agree unless a
// test passes another comment.
inline constexpr const char* kPlatform = "linux-x86_64";

struct Artifact {
  std::string bytes;
  std::string signature;  // .minisig text
};

class UpdaterFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto ca = peers::TestCa::create(dir_.path() / "ca");
    ASSERT_TRUE(ca) << ca.error();
    ca_.emplace(std::move(*ca));
    server_ = std::make_unique<testing::UpdateServer>(*ca_);
    ASSERT_TRUE(server_->start());
    auto keys = testing::make_key_pair(dir_.path() / "keys");
    auto other = testing::make_key_pair(dir_.path() / "other-keys");
    ASSERT_TRUE(keys && other);
    keys_ = *keys;
    other_keys_ = *other;

    // The running version, installed the way an earlier update would have left it.
    testing::write_file(root() / "versions" / "1.0.0" / "quillmere", "old program");
    // The link target is relative to the install root, and the checks compare it as text, so an
    // absolute path to the same folder would not match.
    fs::create_directory_symlink("versions/1.0.0", root() / "current");

    good_ = make_artifact("1.2.3");
    publish("1.2.3", good_);
  }

  fs::path root() const { return dir_.path() / "data" / app::kAppIdentifier; }

  // A signed .tar.gz of an app folder whose program prints `version`.
  Artifact make_artifact(const std::string& version, SignMode mode = SignMode::prehashed,
                         const KeyPair* keys = nullptr) {
    // The folder and archive are named after the version, so making the same version twice reuses
    // and overwrites them.
    const fs::path folder = dir_.path() / ("build-" + version);
    testing::write_file(folder / "quillmere", "#!/bin/sh\necho " + version + "\n");
    fs::permissions(folder / "quillmere", fs::perms(0755));
    testing::write_file(folder / "resources" / "notes.txt", "notes of " + version);
    const fs::path archive = dir_.path() / ("app-" + version + ".tar.gz");
    EXPECT_TRUE(testing::tar_folder(folder, archive));
    return sign_bytes(testing::read_file(archive), mode, keys,
                      testing::release_comment(version, kPlatform));
  }

  // Signed as a release of 1.2.3 for this platform unless another trusted comment is given.
  Artifact sign_bytes(std::string bytes, SignMode mode = SignMode::prehashed,
                      const KeyPair* keys = nullptr,
                      const std::string& comment = testing::release_comment("1.2.3", kPlatform)) {
    // One scratch file serves all signatures. It is overwritten on each call, and only the bytes
    // and the signature text are kept.
    const fs::path file = dir_.path() / "to-sign.bin";
    testing::write_file(file, bytes);
    // A null `keys` means the pair whose public key make_updater configures; passing `other_keys_`
    // gives a valid signature by a key the updater does not know.
    auto signature = testing::sign_file(keys ? *keys : keys_, file, comment, mode);
    EXPECT_TRUE(signature) << signature.error();
    return Artifact{std::move(bytes), signature.value_or("")};
  }

  // The signature member is base64 over the whole .minisig text. The Windows entry and the unknown
  // member are there to be ignored, so the parser must tolerate both.
  nlohmann::json manifest(const std::string& version, const Artifact& artifact) {
    return {{"version", version},
            {"notes", "Faster champion select.\nNew overlay panels."},
            {"pub_date", "2026-12-01T10:00:00Z"},
            {"platforms",
             {{kPlatform,
               {{"url", server_->file_url("app-" + version + ".tar.gz")},
                {"signature", testing::base64(artifact.signature)}}},
              {"windows-x86_64",
               {{"url", "https://example.invalid/setup.exe"}, {"signature", "c2ln"}}}}},
            {"unknown_member", {1, 2, 3}}};
  }

  void publish(const std::string& version, const Artifact& artifact) {
    // Must use the same name that manifest() puts into the URL, here `app-1.2.3.tar.gz`, or the
    // download would get a 404.
    server_->put_file("app-" + version + ".tar.gz", artifact.bytes);
    server_->set_manifest(manifest(version, artifact));
  }

  Updater make_updater(const std::function<void(UpdaterConfig&)>& adjust = {}) {
    UpdaterConfig config;
    config.endpoint = server_->manifest_url();
    config.public_key = keys_.public_key_base64;
    config.current_version = "1.0.0";
    config.install_root = root();
    config.extra_ca_pem = ca_->cert_pem();
    // Runs after the defaults are set, so a test can override a single field and keep the rest.
    if (adjust) adjust(config);
    auto updater = Updater::create(ioc_.get_executor(), std::move(config));
    EXPECT_TRUE(updater) << updater.error().message;
    return *updater;
  }

  template <class T>
  T run(asio::awaitable<T> operation) {
    auto result = asio::co_spawn(ioc_, std::move(operation), asio::use_future);
    // The context is reused, and a previous run() has left it stopped. run() then returns once no
    // work is left, so the future is ready and get() hands over the result or rethrows the
    // coroutine's exception.
    ioc_.restart();
    ioc_.run();
    return result.get();
  }

  // Checks, then installs what the check found.
  std::expected<void, UpdateError> check_and_install(const Updater& updater,
                                                     ProgressCallback progress = {}) {
    auto found = run(updater.check());
    if (!found) return std::unexpected(found.error());
    // A check that succeeds but finds nothing is turned into an error with a marker text, so a
    // test expecting an install cannot mistake it for success.
    if (!*found) return std::unexpected(UpdateError{UpdateErrorKind::manifest, "<no update>"});
    return run(updater.download_and_install(**found, std::move(progress)));
  }

  void expect_running_version_untouched() {
    EXPECT_EQ(fs::read_symlink(root() / "current"), fs::path("versions/1.0.0"));
    EXPECT_EQ(testing::read_file(root() / "current" / "quillmere"), "old program");
    std::vector<std::string> versions;
    for (const auto& entry : fs::directory_iterator(root() / "versions")) {
      versions.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(versions, std::vector<std::string>{"1.0.0"});
    // The staging folder may be missing or present, but must hold nothing.
    if (fs::exists(root() / "staging")) {
      EXPECT_TRUE(fs::is_empty(root() / "staging"));
    }
    for (const auto& entry : fs::directory_iterator(root())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".current-"));
    }
  }

  // Declared first and so destroyed last: the folder is removed after the server and the other
  // members are gone.
  peers::testing::TempFolder dir_;
  std::optional<peers::TestCa> ca_;
  std::unique_ptr<testing::UpdateServer> server_;
  KeyPair keys_;
  KeyPair other_keys_;
  Artifact good_;
  asio::io_context ioc_;
};

}  // namespace qm::updater
