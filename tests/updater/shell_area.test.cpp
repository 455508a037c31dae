// The pages' updater operations as the shell dispatches them: the window permissions in front,
// the arguments, the update record, the progress channel, and the install behind them.
#include "updater/shell_area.hpp"

#include "shell/app_context.hpp"
#include "shell/shell_operations.hpp"
#include "update_fixture.hpp"
#include "updater/build_settings.hpp"

#include <nlohmann/json.hpp>

#include <map>

namespace qm::updater {
namespace {

using Json = nlohmann::json;

// The engine's side of the shell: records what reaches each window's channels.
struct RecordingEngine final : shell::WindowControl, shell::ShellHost {
  std::map<std::string, std::vector<Json>> channels;  // "window#channel" -> messages

  bool is_maximized() const override { return false; }
  void minimize() override {}
  void maximize() override {}
  void toggle_maximize() override {}
  void close() override {}
  void start_dragging() override {}
  void set_size(int, int) override {}
  std::string app_version() const override { return "1.0.0"; }
  void listen(std::string_view, std::string_view) override {}
  void unlisten(std::string_view, std::string_view) override {}
  std::expected<void, std::string> open_with_system(std::string_view) override { return {}; }
  std::expected<void, std::string> restart_process() override { return {}; }

  // Hands out a plain pointer while `area` keeps the ownership; it is null until the fixture's
  // SetUp has filled `area`.
  shell::UpdaterArea* updater() override { return area.get(); }
  shell::UpdaterArea::Progress open_channel(std::string_view window,
                                            std::uint64_t channel) override {
    const std::string key = std::string(window) + "#" + std::to_string(channel);
    // The callback owns a copy of the key, because the window name is only a view, but it points
    // back to this engine, which must outlive it. A message that is not JSON makes the parse
    // throw.
    return [this, key](std::string message) { channels[key].push_back(Json::parse(message)); };
  }

  std::shared_ptr<shell::UpdaterArea> area;
};

// Puts the updater area behind the real dispatcher, on top of the update host and install folder
// of UpdaterFlow. The area runs on the fixture's `ioc_`, so its asynchronous work advances only
// while a test runs that context.
class UpdaterOperations : public UpdaterFlow {
 protected:
  void SetUp() override {
    UpdaterFlow::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function. Without this check make_updater
    // would go on to use a server that may not exist.
    if (HasFatalFailure()) return;
    engine_.area = std::make_shared<UpdaterShellArea>(make_updater(), ioc_.get_executor());
  }

  // Dispatches like the bridge does and runs the runtime until the answer is in.
  app::Reply call(const std::string& name, const std::string& args,
                  const std::string& window = "main") {
    std::optional<app::Reply> reply;
    // The engine is passed twice because it implements both interfaces the dispatcher needs, the
    // window control and the shell host.
    shell::dispatch_shell_operation({shell::BridgeRequest::Kind::shell, name, args}, window,
                                    permissions_, engine_, engine_,
                                    [&reply](app::Reply r) { reply = std::move(r); });
    // A finished run() leaves the context stopped, and a further run() would return at once. The
    // restart lets one test make several calls, such as a check followed by an install.
    ioc_.restart();
    ioc_.run();
    EXPECT_TRUE(reply) << name << " never answered";
    // EXPECT does not end the function, so an unanswered call still needs a value; the caller then
    // sees an ordinary error reply with a recognisable text.
    return reply.value_or(std::unexpected(std::string("<no answer>")));
  }

  // The same, answered at once or not at all without the runtime running.
  std::optional<app::Reply> call_without_runtime(const std::string& name, const std::string& args,
                                                 const std::string& window) {
    // Stays empty when the dispatcher has not answered by the time it returns. The handler refers
    // to this local variable, so this helper is meant for calls that are refused on the spot.
    std::optional<app::Reply> reply;
    shell::dispatch_shell_operation({shell::BridgeRequest::Kind::shell, name, args}, window,
                                    permissions_, engine_, engine_,
                                    [&reply](app::Reply r) { reply = std::move(r); });
    return reply;
  }

  // These are the program's own permissions and not a test list, so a change to the grants for
  // `main`, `overlay` or the updater operations shows up in these tests.
  const shell::PermissionList permissions_ =
      shell::PermissionList::parse(shell::builtin_permissions_json()).value();
  // As a member of the derived class it is destroyed before `ioc_` in the base, so the area it
  // holds is released while the context of its executor still exists.
  RecordingEngine engine_;
};

TEST_F(UpdaterOperations, CheckAnswersTheRecordAndTheInstallReportsOnThePagesChannel) {
  const auto found = call("updater:check", "{}");
  ASSERT_TRUE(found) << found.error();
  // Comparing parsed JSON makes the member order irrelevant. The manifest's `pub_date` reaches the
  // page as `date`.
  EXPECT_EQ(Json::parse(*found), (Json{{"version", "1.2.3"},
                                       {"date", "2026-12-01T10:00:00Z"},
                                       {"notes", "Faster champion select.\nNew overlay panels."}}));

  // The page names only a version, so the check above has to come first: an install is accepted
  // for a version that a check has found.
  const auto installed =
      call("updater:download_and_install", R"({"version": "1.2.3", "channel": 7})");
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(*installed, "null");
  EXPECT_EQ(fs::read_symlink(root() / "current"), fs::path("versions/1.2.3"));

  ASSERT_EQ(engine_.channels.size(), 1u);
  const auto& messages = engine_.channels["main#7"];
  // The least possible sequence is Started, one Progress and Finished; how many Progress messages
  // arrive depends on how the download is split into chunks.
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages.front(),
            (Json{{"event", "Started"}, {"data", {{"content_length", good_.bytes.size()}}}}));
  EXPECT_EQ(messages.back(), (Json{{"event", "Finished"}, {"data", nullptr}}));
  std::size_t received = 0;
  // Skips the first and last message, which were compared above. With five messages it visits
  // indexes 1 to 3, and the chunk lengths there must add up to the size announced in Started.
  for (std::size_t i = 1; i + 1 < messages.size(); ++i) {
    ASSERT_EQ(messages[i]["event"], "Progress") << messages[i];
    received += messages[i]["data"]["chunk_length"].get<std::size_t>();
  }
  EXPECT_EQ(received, good_.bytes.size());
}

// A null channel means that no progress is reported, so open_channel must not have recorded
// anything, while the install itself still completes.
TEST_F(UpdaterOperations, InstallsWithoutAChannelAndFromTheOverlayToo) {
  ASSERT_TRUE(call("updater:check", "{}", "overlay"));
  const auto installed =
      call("updater:download_and_install", R"({"version": "1.2.3", "channel": null})", "overlay");
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_TRUE(engine_.channels.empty());
  EXPECT_EQ(fs::read_symlink(root() / "current"), fs::path("versions/1.2.3"));
}

TEST_F(UpdaterOperations, AnswersNullWhenNothingNewerIsOffered) {
  // Replaces the manifest published by SetUp with one offering 1.0.0, the version already running.
  // An equal version is no update, and the page gets a JSON null instead of a record.
  server_->set_manifest(manifest("1.0.0", good_));
  const auto found = call("updater:check", "{}");
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(*found, "null");
}

TEST_F(UpdaterOperations, AFailedInstallAnswersItsTextAndChangesNothing) {
  // Swaps the last byte and keeps the length, so only the signature can reveal the change. A gzip
  // file ends with the high byte of its unpacked size, which is zero for this small archive, so
  // `!` really differs.
  server_->put_file("app-1.2.3.tar.gz", good_.bytes.substr(0, good_.bytes.size() - 1) + "!");
  ASSERT_TRUE(call("updater:check", "{}"));
  // Leaves `channel` out altogether, which is accepted just as an explicit null is.
  const auto installed = call("updater:download_and_install", R"({"version": "1.2.3"})");
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "the downloaded update does not match its signature");
  expect_running_version_untouched();
}

// Refused before anything runs: no answer needs the runtime, and nothing is installed.
TEST_F(UpdaterOperations, RefusesOtherWindowsBadArgumentsAndUncheckedVersions) {
  ASSERT_TRUE(call("updater:check", "{}"));  // 1.2.3 is known from here on
  const struct {
    const char* name;
    const char* args;
    const char* window;
    std::string error;
  } cases[] = {
      {"updater:check", "{}", "settings", shell::refusal_text("updater:check", "settings")},
      {"updater:download_and_install", R"({"version": "1.2.3"})", "",
       shell::refusal_text("updater:download_and_install", "")},
      {"updater:download_and_install", R"({"version": "1.2.4"})", "main",
       "no update to version 1.2.4 has been found by a check; check for updates first"},
      {"updater:download_and_install", "{}", "main",
       "invalid args `version` for operation `updater:download_and_install`: expected a text"},
      {"updater:download_and_install", R"({"version": 1.2})", "main",
       "invalid args `version` for operation `updater:download_and_install`: expected a text"},
      {"updater:download_and_install", "[]", "main",
       "invalid args for operation `updater:download_and_install`"},
      // Granted, but the pages use the one-step operation and the shell offers only that.
      {"updater:download", R"({"version": "1.2.3"})", "main",
       "the shell does not offer operation `updater:download`"},
      {"updater:install", R"({"version": "1.2.3"})", "main",
       "the shell does not offer operation `updater:install`"},
  };
  for (const auto& c : cases) {
    const auto reply = call_without_runtime(c.name, c.args, c.window);
    // Two layers are tested: the optional says whether an answer came without the runtime, and the
    // reply inside it must then hold an error.
    ASSERT_TRUE(reply) << c.name << " " << c.args;
    ASSERT_FALSE(*reply) << c.name << " " << c.args;
    EXPECT_EQ(reply->error(), c.error) << c.name << " " << c.args;
  }
  // A channel id must be a whole number from 0 up to 2^53 - 1, the largest range JavaScript
  // numbers represent without gaps; 9007199254740992 is 2^53, the first value beyond it.
  for (const char* channel : {R"("seven")", "-1", "1.5", "9007199254740992", "true"}) {
    const auto reply = call_without_runtime(
        "updater:download_and_install",
        std::string(R"({"version": "1.2.3", "channel": )") + channel + "}", "main");
    ASSERT_TRUE(reply && !*reply) << channel;
    EXPECT_EQ(reply->error(),
              "invalid args `channel` for operation `updater:download_and_install`: expected a "
              "channel id")
        << channel;
  }
  expect_running_version_untouched();
}

TEST(UpdaterMessages, KeepTheirShapeForThePages) {
  Update bare;
  bare.version = "2.0.0-rc.1";
  // The exact text is compared here, so missing values must appear as null and members in
  // alphabetical order, the order in which nlohmann::json writes them by default.
  EXPECT_EQ(update_record_json(bare), R"({"date":null,"notes":null,"version":"2.0.0-rc.1"})");
  const std::pair<DownloadEvent, const char*> events[] = {
      {DownloadStarted{std::nullopt}, R"({"data":{"content_length":null},"event":"Started"})"},
      {DownloadStarted{1234}, R"({"data":{"content_length":1234},"event":"Started"})"},
      {DownloadProgress{16384}, R"({"data":{"chunk_length":16384},"event":"Progress"})"},
      {DownloadFinished{}, R"({"data":null,"event":"Finished"})"},
  };
  for (const auto& [event, text] : events) EXPECT_EQ(progress_message_json(event), text);
}

// The build's own settings: the version the shell reports, a key that parses, an https manifest.
TEST(UpdaterBuild, UsesTheShellsVersionAndAWorkingConfiguration) {
  // The version is available from two places, the shell's identity and the updater's settings; if
  // they drifted apart, the updater would compare offers with a version the shell does not report.
  EXPECT_EQ(Json::parse(shell::builtin_identity_json())["version"], std::string(app_version()));
  const UpdaterConfig config = build_updater_config("/home/u/.local/share/org.example.app");
  EXPECT_TRUE(config.endpoint.starts_with("https://")) << config.endpoint;
  EXPECT_TRUE(config.endpoint.ends_with("/update.json")) << config.endpoint;
  asio::io_context ioc;
  // The context is not run, so this covers only what create checks up front and sends no request
  // to the real endpoint.
  const auto updater = Updater::create(ioc.get_executor(), config);
  EXPECT_TRUE(updater) << updater.error().message;
}

}  // namespace
}  // namespace qm::updater
