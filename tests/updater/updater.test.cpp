// The whole update road: manifest and download from a loopback TLS host, signatures from the
// real minisign tool, archives from GNU tar, installed into a per-user install area.
#include "updater/updater.hpp"

#include "platform/file_lock.hpp"
#include "tar_builder.hpp"
#include "update_fixture.hpp"

#include <functional>
#include <mutex>

namespace qm::updater {
namespace {

// The newer version comes back as an optional inside a result: the outer layer says whether the
// check itself worked, the inner one whether there is anything to offer. Both are asserted before
// the fields are read, since dereferencing an empty one would be undefined.
TEST_F(UpdaterFlow, CheckReportsTheNewerVersionWithDateAndNotes) {
  const auto updater = make_updater();
  auto found = run(updater.check());
  ASSERT_TRUE(found) << found.error().message;
  ASSERT_TRUE(*found);
  EXPECT_EQ((*found)->version, "1.2.3");
  EXPECT_EQ((*found)->date, "2026-12-01T10:00:00Z");
  EXPECT_EQ((*found)->notes, "Faster champion select.\nNew overlay panels.");
  EXPECT_EQ((*found)->signature, good_.signature);
  EXPECT_EQ(updater.version(), "1.0.0");
}

TEST_F(UpdaterFlow, InstallsSwitchesCurrentKeepsThePreviousVersionAndTargetsTheNewProgram) {
  const auto updater = make_updater();
  // The callback appends under the mutex, so the list stays intact whichever thread delivers an
  // event.
  std::mutex mutex;
  std::vector<DownloadEvent> events;
  const auto installed = check_and_install(updater, [&](const DownloadEvent& event) {
    std::lock_guard lock(mutex);
    events.push_back(event);
  });
  ASSERT_TRUE(installed) << installed.error().message;

  // read_symlink returns the link text unresolved, so this pins a relative target: `current` must
  // hold `versions/1.2.3`, not an absolute path.
  EXPECT_EQ(fs::read_symlink(root() / "current"), fs::path("versions/1.2.3"));
  EXPECT_EQ(testing::read_file(root() / "current" / "quillmere"), "#!/bin/sh\necho 1.2.3\n");
  EXPECT_EQ(testing::read_file(root() / "current" / "resources" / "notes.txt"), "notes of 1.2.3");
  // The version that was running keeps its own folder and content; the switch is made by the link
  // alone.
  EXPECT_EQ(testing::read_file(root() / "versions" / "1.0.0" / "quillmere"), "old program");
  EXPECT_TRUE(fs::is_empty(root() / "staging"));

  // The target is expected to go through `current` rather than name the version folder. The
  // canonical paths below then prove that the link leads to the new program.
  const auto target = updater.restart_target();
  ASSERT_TRUE(target);
  EXPECT_EQ(*target, root() / "current" / "quillmere");
  EXPECT_EQ(fs::canonical(*target), fs::canonical(root() / "versions" / "1.2.3" / "quillmere"));

  // Three is the minimum: a start, at least one chunk and a finish.
  ASSERT_GE(events.size(), 3u);
  ASSERT_TRUE(std::holds_alternative<DownloadStarted>(events.front()));
  EXPECT_EQ(std::get<DownloadStarted>(events.front()).content_length, good_.bytes.size());
  EXPECT_TRUE(std::holds_alternative<DownloadFinished>(events.back()));
  std::size_t received = 0;
  // Walks the events between the first and the last. With five events, i runs from 1 to 3, so each
  // of those must be a progress event, and their chunk lengths must add up to the archive's size
  // with nothing lost or counted twice.
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    ASSERT_TRUE(std::holds_alternative<DownloadProgress>(events[i]));
    received += std::get<DownloadProgress>(events[i]).chunk_length;
  }
  EXPECT_EQ(received, good_.bytes.size());
}

TEST_F(UpdaterFlow, InstallsALegacySignedUpdate) {
  // Publishes the same version again with the other signature mode, so the installer has to accept
  // both kinds made by the signing tool.
  publish("1.2.3", make_artifact("1.2.3", SignMode::legacy));
  const auto installed = check_and_install(make_updater());
  ASSERT_TRUE(installed) << installed.error().message;
  EXPECT_EQ(fs::read_symlink(root() / "current"), fs::path("versions/1.2.3"));
}

TEST_F(UpdaterFlow, ReplacesTheLeftoverOfAnEarlierAttemptAtTheSameVersion) {
  // A version folder without a program file stands in for the leftover. Its version equals the one
  // on offer, so it must neither block the install as a higher version would nor be taken for a
  // finished one.
  testing::write_file(root() / "versions" / "1.2.3" / "half-written", "x");
  const auto installed = check_and_install(make_updater());
  ASSERT_TRUE(installed) << installed.error().message;
  // The stray file has to be gone, which shows that the folder was replaced and not merely written
  // over.
  EXPECT_FALSE(fs::exists(root() / "versions" / "1.2.3" / "half-written"));
  EXPECT_TRUE(fs::exists(root() / "versions" / "1.2.3" / "quillmere"));
}

// The manual and the background update may both go for the same version at once.
TEST_F(UpdaterFlow, TwoInstallsOfTheSameUpdateAtOnceBothSucceed) {
  const auto updater = make_updater();
  auto found = run(updater.check());
  ASSERT_TRUE(found && *found);
  // Spawning only queues the coroutines. Both are waiting on the context before run() below drives
  // them, so their steps can interleave instead of one install finishing before the other begins.
  auto first = asio::co_spawn(ioc_, updater.download_and_install(**found), asio::use_future);
  auto second = asio::co_spawn(ioc_, updater.download_and_install(**found), asio::use_future);
  // A context that has run out of work stays stopped. Without restart(), run() would return at
  // once and the get() calls below would wait forever.
  ioc_.restart();
  ioc_.run();
  // run() returns when both coroutines are done, so get() does not block here. It hands over the
  // install's result, or rethrows if the coroutine threw.
  EXPECT_TRUE(first.get());
  EXPECT_TRUE(second.get());
  EXPECT_EQ(fs::read_symlink(root() / "current"), fs::path("versions/1.2.3"));
  EXPECT_TRUE(fs::is_empty(root() / "staging"));
}

// What a killed download leaves under staging/ goes when the next update starts; the work of an
// update still running (its lock held) stays.
TEST_F(UpdaterFlow, AnUpdateRemovesWhatInterruptedOnesLeftInStaging) {
  const fs::path staging = root() / "staging";
  // Killed before work folders were locked: the archive as far as it came.
  testing::write_file(staging / "update-0123456789abcdef" / "download.tar.gz.part",
                      std::string(std::size_t{1} << 20, 'x'));
  // Killed while it held its lock: the system released the lock with the process.
  testing::write_file(staging / "update-fedcba9876543210" / ".lock", "");
  testing::write_file(staging / "update-fedcba9876543210" / "app" / "quillmere", "half");
  testing::write_file(staging / "stray-file", "x");
  // Still running.
  testing::write_file(staging / "update-1111111111111111" / ".lock", "");
  testing::write_file(staging / "update-1111111111111111" / "download.tar.gz.part", "in progress");
  // This held lock is what sets the folder apart from update-fedcba9876543210, which also contains
  // a .lock file but has no holder. `live` therefore has to stay in scope until the install has
  // finished.
  auto live = platform::try_lock_file(staging / "update-1111111111111111" / ".lock", false);
  ASSERT_TRUE(live) << live.error().text;

  const auto installed = check_and_install(make_updater());
  ASSERT_TRUE(installed) << installed.error().message;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(staging)) {
    left.push_back(entry.path().filename().string());
  }
  // Comparing the whole listing covers three things at once: both abandoned folders and the stray
  // file are gone, the locked folder remains, and the install left no work folder of its own.
  EXPECT_EQ(left, std::vector<std::string>{"update-1111111111111111"});
  EXPECT_TRUE(fs::exists(staging / "update-1111111111111111" / "download.tar.gz.part"));
}

// Each way of not being newer is tried against the running 1.0.0: equal, equal but for build
// metadata (which has no rank in semantic versioning), lower, and a pre-release, which ranks below
// its release.
TEST_F(UpdaterFlow, OffersNothingThatIsNotStrictlyNewer) {
  const auto updater = make_updater();
  for (const char* version : {"1.0.0", "1.0.0+build.9", "0.9.9", "1.0.0-rc.1", "0.1.3"}) {
    server_->set_manifest(manifest(version, good_));
    const auto found = run(updater.check());
    ASSERT_TRUE(found) << version << ": " << found.error().message;
    // Nothing newer is a successful check with an empty optional, not an error.
    EXPECT_FALSE(*found) << version;
  }
  // Nor installs it when handed one anyway.
  server_->set_manifest(manifest("1.0.0", good_));
  // An updater posing as 0.5.0 regards 1.0.0 as newer and so yields a genuine Update object.
  // Handing that to the updater running 1.0.0 shows that the install compares versions again
  // instead of relying on an earlier check.
  auto found = run(make_updater([](UpdaterConfig& c) { c.current_version = "0.5.0"; }).check());
  ASSERT_TRUE(found && *found);
  const auto refused = run(updater.download_and_install(**found));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "version 1.0.0 is not newer than the running version 1.0.0");
  expect_running_version_untouched();
}

TEST_F(UpdaterFlow, AnOverLongVersionHandedToTheInstallIsRefusedBeforeAnyDownload) {
  const auto updater = make_updater();
  auto found = run(updater.check());
  ASSERT_TRUE(found && *found);
  Update update = **found;
  // Six characters plus 300 make 306, far over the limit of 64. The text is still a valid
  // pre-release of 1.2.3 and newer than 1.0.0, so only the length can be the reason for the
  // refusal.
  update.version = "1.2.3-" + std::string(300, 'a');
  auto parsed = parse_semver(update.version);
  ASSERT_TRUE(parsed);
  // The parsed form is replaced along with the text, so the two fields agree and a mismatch cannot
  // cause the refusal.
  update.semver = *parsed;
  const auto refused = run(updater.download_and_install(update));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "the update names a version longer than 64 characters");
  // The host's request log must show no fetch of the archive, which proves that the refusal came
  // first.
  EXPECT_TRUE(server_->requests().to("/files/app-1.2.3.tar.gz").empty());
  expect_running_version_untouched();
}

TEST_F(UpdaterFlow, NeverInstallsBelowTheHighestVersionInstalled) {
  // 1.5.0 was installed earlier and the program has not restarted into it yet (or was started
  // from an older copy): a signed 1.2.3 is still a step back.
  testing::write_file(root() / "versions" / "1.5.0" / "quillmere", "newer program");
  // A folder whose name is not a version must be passed over when the highest installed version is
  // looked up, not make that look-up fail.
  testing::write_file(root() / "versions" / "not-a-version" / "quillmere", "leftover");
  const auto updater = make_updater();
  const auto refused = check_and_install(updater);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "version 1.2.3 is older than a version already installed");
  EXPECT_EQ(fs::read_symlink(root() / "current"), fs::path("versions/1.0.0"));
  EXPECT_FALSE(fs::exists(root() / "versions" / "1.2.3"));
  EXPECT_TRUE(fs::is_empty(root() / "staging"));

  // The same version as the highest one may be installed again (a repaired copy).
  publish("1.5.0", make_artifact("1.5.0"));
  // The updater still runs as 1.0.0, so 1.5.0 is newer than the running version and equal to the
  // highest installed one. Only versions strictly below the highest are refused.
  const auto repaired = check_and_install(updater);
  ASSERT_TRUE(repaired) << repaired.error().message;
  // The old content was `newer program`; reading the script instead shows that the existing folder
  // was really replaced.
  EXPECT_EQ(testing::read_file(root() / "current" / "quillmere"), "#!/bin/sh\necho 1.5.0\n");
}

// Declared early because the two types need each other: the case takes the fixture by reference,
// and the fixture derives from a template over the case.
class UpdaterFailures;

// One row of the failure table: how to spoil a working setup, and which error must come of it.
struct FailureCase {
  // Goes into the test's name by way of case_name, so labels must stay distinct even after their
  // punctuation is replaced.
  const char* label;
  // Runs before the updater is made, so it may change what the server offers as well as the
  // download limit.
  std::function<void(UpdaterFailures&)> arrange;
  UpdateErrorKind kind;
  std::string message;  // a part of the error text
};

// GoogleTest finds this by argument type and uses it in its output; without it the parameter would
// be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.label;
}

// The table's lambdas are not members of the fixture, so whatever they need from it has to be
// public here, either by using-declarations or through small accessors.
class UpdaterFailures : public UpdaterFlow, public ::testing::WithParamInterface<FailureCase> {
 public:
  using UpdaterFlow::manifest;
  using UpdaterFlow::publish;
  using UpdaterFlow::sign_bytes;
  testing::UpdateServer& server() { return *server_; }
  const Artifact& good() const { return good_; }
  const KeyPair& other_keys() const { return other_keys_; }
  // 512 MiB unless a case lowers it; the test body copies it into the configuration after the case
  // has been arranged.
  std::uint64_t max_download_bytes = std::uint64_t{512} << 20;

  // Builds the good manifest afresh, lets the caller edit this platform's entry in place and
  // serves the result, so everything but the edited field stays valid.
  void with_platform_entry(const std::function<void(nlohmann::json&)>& change) {
    auto doc = manifest("1.2.3", good_);
    change(doc["platforms"][kPlatform]);
    server_->set_manifest(doc);
  }
};

// Runs each row through the same steps: spoil, build the updater, install, then check both the
// error and that nothing changed on disk. The updater must be built after arrange, or a lowered
// download limit would come too late.
TEST_P(UpdaterFailures, FailClearlyAndLeaveTheRunningVersionInstalled) {
  const auto& c = GetParam();
  c.arrange(*this);
  const auto updater = make_updater(
      [this](UpdaterConfig& config) { config.max_download_bytes = max_download_bytes; });
  const auto result = check_and_install(updater);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, c.kind)
      << to_string(result.error().kind) << ": " << result.error().message;
  // Only a part of the text is compared, since some messages go on with details such as an address
  // or a parser's own words.
  EXPECT_NE(result.error().message.find(c.message), std::string::npos) << result.error().message;
  expect_running_version_untouched();
  EXPECT_FALSE(updater.restart_target());
  // Checked for every row, though it is aimed at the archive whose member is named
  // `../../../evil`.
  EXPECT_FALSE(fs::exists(dir_.path() / "data" / "evil"));
}

// Flips a single bit and keeps the length, so a size check cannot notice the change and the
// signature has to. The input must not be empty, as back() needs a last byte.
std::string flip_last_byte(std::string bytes) {
  bytes.back() = static_cast<char>(bytes.back() ^ 0x01);
  return bytes;
}

std::string change_trusted_comment(std::string signature) {
  // The searched text is 34 characters long, the count replaced below. It must be present:
  // otherwise find() gives npos and replace() throws.
  const auto at = signature.find("trusted comment: quillmere release");
  return signature.replace(at, 34, "trusted comment: quillmere release 9");
}

std::string tar_gz(const std::vector<testing::TarItem>& items) {
  return testing::gzip(testing::make_tar(items));
}

// The rows follow the order of the update itself, from manifest through download and signature to
// archive. They are built when the suite is registered, before a fixture exists, which is why each
// change is a lambda that receives the fixture later.
std::vector<FailureCase> failure_cases() {
  return {
      // The manifest.
      FailureCase{
          "not JSON",
          [](UpdaterFailures& flow) { flow.server().set_manifest_text("<html>502</html>"); },
          UpdateErrorKind::manifest, "the update manifest could not be read: "},
      FailureCase{"no entry for this platform",
                  [](UpdaterFailures& flow) {
                    // The manifest stays well formed and newer; only the entry for this platform
                    // is taken out.
                    auto doc = flow.manifest("1.2.3", flow.good());
                    doc["platforms"].erase(kPlatform);
                    flow.server().set_manifest(doc);
                  },
                  UpdateErrorKind::manifest,
                  "the update manifest offers no update for linux-x86_64"},
      FailureCase{"plain http download address",
                  [](UpdaterFailures& flow) {
                    flow.with_platform_entry([](nlohmann::json& e) {
                      std::string url = e["url"];
                      e["url"] = "http" + url.substr(5);
                    });
                  },
                  UpdateErrorKind::manifest, "is offered at an address that is not https: http://"},
      FailureCase{"version that is not semver",
                  [](UpdaterFailures& flow) {
                    auto doc = flow.manifest("1.2.3", flow.good());
                    // Semantic versions need three numbers, so two are refused.
                    doc["version"] = "1.3";
                    flow.server().set_manifest(doc);
                  },
                  UpdateErrorKind::manifest, "invalid semantic version `1.3`"},
      FailureCase{"version over the length limit",
                  [](UpdaterFailures& flow) {
                    auto doc = flow.manifest("1.2.3", flow.good());
                    doc["version"] = "1.2.3-" + std::string(300, 'a');
                    flow.server().set_manifest(doc);
                  },
                  UpdateErrorKind::manifest, "names a version longer than 64 characters"},
      FailureCase{"manifest over its cap",
                  [](UpdaterFailures& flow) {
                    // The body is 2 MiB, and the error must name the manifest's own limit, which
                    // is separate from the download limit.
                    flow.server().faults().always("/update.json",
                                                  peers::Fault::huge_body(std::size_t{2} << 20));
                  },
                  UpdateErrorKind::too_large, "the update manifest is larger than the limit"},
      FailureCase{"manifest server error",
                  [](UpdaterFailures& flow) {
                    flow.server().faults().always("/update.json", peers::Fault::http_status(503));
                  },
                  UpdateErrorKind::network, "the update manifest answered 503 Service Unavailable"},
      FailureCase{"signature not Base64",
                  [](UpdaterFailures& flow) {
                    flow.with_platform_entry(
                        [](nlohmann::json& e) { e["signature"] = "not base64!"; });
                  },
                  UpdateErrorKind::signature, "the update signature in the manifest is not Base64"},
      FailureCase{"signature of the wrong shape",
                  [](UpdaterFailures& flow) {
                    flow.with_platform_entry([](nlohmann::json& e) {
                      // The text is valid Base64, so decoding succeeds and the line count is what
                      // fails: two lines where a minisign signature has four.
                      e["signature"] = testing::base64("untrusted comment: x\nRWQ=\n");
                    });
                  },
                  UpdateErrorKind::signature, "is not a minisign signature: it has 2 lines"},
      // The download.
      FailureCase{"changed file",
                  [](UpdaterFailures& flow) {
                    // The manifest and its signature stay as they were; only the served bytes
                    // differ.
                    flow.server().put_file("app-1.2.3.tar.gz", flip_last_byte(flow.good().bytes));
                  },
                  UpdateErrorKind::signature, "does not match its signature"},
      FailureCase{"changed trusted comment",
                  [](UpdaterFailures& flow) {
                    // The archive and the signature over it remain good. The trusted comment has a
                    // signature of its own, and that is the one that no longer fits.
                    flow.publish("1.2.3", Artifact{flow.good().bytes,
                                                   change_trusted_comment(flow.good().signature)});
                  },
                  UpdateErrorKind::signature, "the trusted comment of the update's signature"},
      // The signed comment ties the bytes to what they install.
      FailureCase{"older signed archive offered as a newer version",
                  [](UpdaterFailures& flow) { flow.publish("2.0.0", flow.good()); },
                  UpdateErrorKind::signature,
                  "the update's signature does not name version 2.0.0 in its trusted comment"},
      FailureCase{
          "signed for another platform",
          [](UpdaterFailures& flow) {
            // The bytes and key are right; only the platform named in the signed comment is wrong.
            // A null key pointer keeps the usual signing key, in contrast to the case that passes
            // other_keys().
            flow.publish("1.2.3",
                         flow.sign_bytes(flow.good().bytes, SignMode::prehashed, nullptr,
                                         testing::release_comment("1.2.3", "windows-x86_64")));
          },
          UpdateErrorKind::signature, "the update's signature does not name platform linux-x86_64"},
      FailureCase{"signed without naming a version",
                  [](UpdaterFailures& flow) {
                    flow.publish("1.2.3", flow.sign_bytes(flow.good().bytes, SignMode::prehashed,
                                                          nullptr, "quillmere release"));
                  },
                  UpdateErrorKind::signature, "does not name version 1.2.3"},
      FailureCase{"signed naming two versions",
                  [](UpdaterFailures& flow) {
                    // The comment does name 1.2.3, but 1.0.0 as well. Finding the wanted version
                    // is not enough: two names are refused with the same text as none.
                    flow.publish("1.2.3",
                                 flow.sign_bytes(flow.good().bytes, SignMode::prehashed, nullptr,
                                                 testing::release_comment("1.2.3", kPlatform) +
                                                     " version:1.0.0"));
                  },
                  UpdateErrorKind::signature, "does not name version 1.2.3"},
      FailureCase{"signed with another key",
                  [](UpdaterFailures& flow) {
                    flow.publish("1.2.3", flow.sign_bytes(flow.good().bytes, SignMode::prehashed,
                                                          &flow.other_keys()));
                  },
                  UpdateErrorKind::signature, ", not with the update key "},
      FailureCase{"download cut short",
                  [](UpdaterFailures& flow) {
                    flow.server().faults().always("/files/*", peers::Fault::truncated_body());
                  },
                  UpdateErrorKind::network, "the update could not be downloaded: "},
      FailureCase{"download missing",
                  [](UpdaterFailures& flow) {
                    flow.with_platform_entry([](nlohmann::json& e) {
                      std::string url = e["url"];
                      e["url"] = url + ".missing";
                    });
                  },
                  UpdateErrorKind::network, "the update download answered 404 Not Found"},
      FailureCase{
          "declared size over the cap",
          [](UpdaterFailures& flow) { flow.max_download_bytes = flow.good().bytes.size() - 1; },
          UpdateErrorKind::too_large, "the update is larger than the limit of "},
      // Signed, but not an app folder we may install.
      FailureCase{"member reaching out of the folder",
                  [](UpdaterFailures& flow) {
                    // These archives are signed again after being built, so they pass the
                    // signature check and reach unpacking. The valid program file comes first, so
                    // that its absence cannot be the cause of the error.
                    flow.publish("1.2.3", flow.sign_bytes(tar_gz({{"quillmere", '0', "x", "", 0755},
                                                                  {"../../../evil", '0', "x"}})));
                  },
                  UpdateErrorKind::archive, "leaves the app folder"},
      FailureCase{"member name too long for the file system",
                  [](UpdaterFailures& flow) {
                    // One path component of 300 characters, more than the 255 bytes that common
                    // file systems allow.
                    const std::string name = "resources/" + std::string(300, 'n');
                    // A tar header has room for 100 name bytes. GNU tar puts a longer name, ended
                    // by a NUL, into an `L` record ahead of the member, whose own header carries
                    // just the first 100.
                    flow.publish("1.2.3",
                                 flow.sign_bytes(tar_gz({{"quillmere", '0', "x", "", 0755},
                                                         {"././@LongLink", 'L', name + '\0'},
                                                         {name.substr(0, 100), '0', "x"}})));
                  },
                  UpdateErrorKind::archive, "could not be written"},
      FailureCase{"link in the folder",
                  [](UpdaterFailures& flow) {
                    // Type `2` is a symbolic link, here to a folder outside the app.
                    flow.publish("1.2.3", flow.sign_bytes(tar_gz({{"quillmere", '0', "x", "", 0755},
                                                                  {"lib", '2', "", "/usr/lib"}})));
                  },
                  UpdateErrorKind::archive, "is a link"},
      FailureCase{
          "no program file",
          [](UpdaterFailures& flow) {
            // The name is right but the place is not: the program must lie at the top of the
            // archive.
            flow.publish("1.2.3", flow.sign_bytes(tar_gz({{"bin/quillmere", '0', "x", "", 0755}})));
          },
          UpdateErrorKind::archive, "holds no program file `quillmere`"},
      FailureCase{"not a tar.gz",
                  [](UpdaterFailures& flow) {
                    // The signature fits these bytes, so the refusal has to come from the format;
                    // gzip data starts with 1F 8B, not with `MZ`.
                    flow.publish("1.2.3", flow.sign_bytes("MZ\x90\x00 an installer"));
                  },
                  UpdateErrorKind::archive, "not a gzip-compressed tar archive"}};
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so `not a tar.gz`
// becomes `not_a_tar_gz`. The cast matters because isalnum is undefined for negative char values.
std::string case_name(const ::testing::TestParamInfo<FailureCase>& param_info) {
  std::string name;
  for (const char c : std::string(param_info.param.label)) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, UpdaterFailures, ::testing::ValuesIn(failure_cases()), case_name);

TEST(UpdaterConfig, RefusesConfigurationsThatCannotWork) {
  asio::io_context ioc;
  // The key line has 3 + 53 = 56 Base64 characters, which is 42 bytes, the length of a minisign
  // public key: 2 for the algorithm, 8 for the key id and 32 for the key.
  const UpdaterConfig good{
      "https://updates.example/update.json",
      testing::base64("untrusted comment: k\nRWQ" + std::string(53, 'A') + "\n"), "0.1.3",
      "/home/u/.local/share/org.example.app"};
  // No error kind is listed, because the loop expects UpdateErrorKind::config for each row.
  struct Case {
    const char* label;
    std::function<void(UpdaterConfig&)> change;
    std::string message;
  };
  const Case cases[] = {
      {"http endpoint", [](UpdaterConfig& c) { c.endpoint = "http://updates.example/update.json"; },
       "the update manifest address is not https"},
      {"key not Base64", [](UpdaterConfig& c) { c.public_key = "RWQ key"; },
       "the update key is not Base64"},
      {"key of another kind",
       [](UpdaterConfig& c) { c.public_key = testing::base64("ssh-ed25519 AAAA"); },
       "the update key is not a minisign public key"},
      {"version", [](UpdaterConfig& c) { c.current_version = "0.1"; },
       "the running version is not usable"},
      {"relative folder", [](UpdaterConfig& c) { c.install_root = "data"; },
       "the install folder is not an absolute path"},
  };
  // The unchanged configuration has to be accepted first; otherwise the rows below could fail for
  // a reason they do not name.
  ASSERT_TRUE(Updater::create(ioc.get_executor(), good));
  for (const auto& c : cases) {
    // Each row starts from a new copy, so exactly one field is wrong at a time.
    UpdaterConfig config = good;
    c.change(config);
    const auto updater = Updater::create(ioc.get_executor(), config);
    ASSERT_FALSE(updater) << c.label;
    EXPECT_EQ(updater.error().kind, UpdateErrorKind::config) << c.label;
    EXPECT_NE(updater.error().message.find(c.message), std::string::npos)
        << c.label << ": " << updater.error().message;
  }
}

}  // namespace
}  // namespace qm::updater
