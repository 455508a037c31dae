// The real program with its real pages under X, used like a user would: the background check at
// start announces a newer build, the user installs it from the announcement, the program restarts
// into the newer build, and that build shows the update's notes on its first start only.
//
// The pages keep their settings in the web view's local storage on disk; the test reads it with
// sqlite3 (WebKit stores each value as UTF-16 text) and clicks with xdotool.
#include "cli_tools.hpp"
#include "peers/test_support.hpp"
#include "program_run.hpp"
#include "published_build.hpp"
#include "update_server.hpp"
#include "x11_windows.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qm::updater {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kNotes = "Notas de prueba 0.2.0";
// Where the update announcement's install button sits in the 1920x1080 main window.
constexpr const char* kInstallButtonAt = "1848 1019";
// A point above the announcement, where the pointer comes from.
constexpr const char* kAwayFromTheButton = "1848 700";

using testing::ProgramRun;

// A shell command's standard output ("" when it fails to start).
std::string output_of(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    while (const auto n = fread(buffer.data(), 1, buffer.size(), pipe))
      text.append(buffer.data(), n);
    pclose(pipe);
  }
  return text;
}

// The local storage database of the pages, once the web view has made it.
std::optional<fs::path> local_storage_file(const fs::path& app_data) {
  const fs::path root = app_data / "webview" / "data";
  std::error_code error;
  if (!fs::exists(root, error)) return std::nullopt;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(error) &&
        (name.ends_with(".localstorage") || name == "localstorage.sqlite3")) {
      return it->path();
    }
  }
  return std::nullopt;
}

// The pages' saved settings (the persisted state of the view store), or null when not saved yet.
nlohmann::json saved_view_settings(const fs::path& app_data) {
  const auto file = local_storage_file(app_data);
  if (!file) return nullptr;
  const std::string hex = output_of(
      "sqlite3 -readonly '" + file->string() +
      "' \"SELECT hex(value) FROM ItemTable WHERE key = 'quillmere-ui-storage'\" 2>/dev/null");
  // UTF-16LE: the settings are plain ASCII, so every second byte is zero.
  std::string text;
  for (std::size_t i = 0; i + 4 <= hex.size() && hex[i] != '\n'; i += 4) {
    text.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  const auto saved = nlohmann::json::parse(text, nullptr, false);
  if (!saved.is_object() || !saved.contains("state")) return nullptr;
  return saved["state"];
}

std::string saved_text(const fs::path& app_data, const char* key) {
  const auto state = saved_view_settings(app_data);
  return state.is_object() && state.value(key, nlohmann::json()).is_string()
             ? state[key].get<std::string>()
             : std::string();
}

// The shown main window of process `pid` (xdotool's id), "" while there is none.
std::string main_window(pid_t pid) {
  std::string id =
      output_of("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
  if (const auto end = id.find('\n'); end != std::string::npos) id.resize(end);
  return id;
}

// A picture of the screen for a person to look at, taken once the page has drawn something
// (a screen of one colour is the web view before its first paint) and its animations settled
// (two pictures in a row alike; a screen that keeps moving gets its last picture).
void screenshot(const std::string& name) {
  fs::create_directories(QM_UI_SHOTS_DIR);
  const std::string file = std::string(QM_UI_SHOTS_DIR) + "/" + name;
  const std::string previous = file + ".previous.png";
  const auto take = [&] { testing::run_quietly("import -window root '" + file + "'"); };
  const auto drawn = [&] {
    take();
    return output_of("convert '" + file +
                     "' -format '%[fx:standard_deviation]' info: 2>/dev/null") != "0";
  };
  if (!peers::testing::eventually(drawn, 30s)) return;
  const auto settled = [&] {
    std::error_code ignored;
    fs::rename(file, previous, ignored);
    take();
    return output_of("compare -metric AE '" + previous + "' '" + file + "' null: 2>&1") == "0";
  };
  peers::testing::eventually(settled, 10s);
  std::error_code ignored;
  fs::remove(previous, ignored);
}

class ReleaseNotesUpdate : public testing::PublishedBuildTest {};

TEST_F(ReleaseNotesUpdate, TheNotesOfAManualUpdateShowOnceInTheNewerBuild) {
  const fs::path app_data = this->app_data();
  auto& server = this->server();

  const auto published = publish(QM_UPDATE_UI_NEXT_BINARY, "0.2.0", kNotes);
  ASSERT_TRUE(published) << published.error();

  // 0.1.3 starts; its background check finds 0.2.0, keeps the notes and announces the update.
  ProgramRun run(QM_UPDATE_UI_BINARY, home());
  std::string window;
  ASSERT_TRUE(run.wait_until([&] { return !(window = main_window(run.pid())).empty(); }, 120s));
  ASSERT_TRUE(
      run.wait_until([&] { return saved_text(app_data, "releaseNotesVersion") == "0.2.0"; }, 120s))
      << run.output();
  EXPECT_EQ(saved_text(app_data, "releaseNotes"), kNotes);
  EXPECT_EQ(saved_text(app_data, "lastSeenReleaseVersion"), "0.1.3");

  // The user moves onto the announcement's install button (bottom right of the 1920x1080 window)
  // and presses it. The announcement is shown for 15 s and stays while it is hovered, so each
  // press comes with the pointer moving onto it; it may still be sliding in (or, on a busy
  // machine, not drawn yet) at the first press, so it is pressed until the download begins.
  const auto downloads = [&] {
    return !server.requests().to("/files/quillmere-0.2.0.tar.gz").empty();
  };
  const auto pressing_ends = Clock::now() + qm::testing_support::scaled(180s);
  int presses = 0;
  while (!downloads() && Clock::now() < pressing_ends && !run.exited()) {
    testing::run_quietly("xdotool mousemove --window " + window + " " + kAwayFromTheButton +
                         " mousemove --window " + window + " " + kInstallButtonAt + " click 1");
    ++presses;
    run.wait_until(downloads, 3s);
  }
  ASSERT_TRUE(downloads()) << run.output();
  std::printf("install pressed %d time(s)\n", int(presses));

  // The process restarts into the installed build, which opens the notes and remembers it did.
  const fs::path installed = app_data / "versions" / "0.2.0" / "quillmere";
  const fs::path exe = "/proc/" + std::to_string(run.pid()) + "/exe";
  ASSERT_TRUE(run.wait_until(
      [&] {
        std::error_code error;
        return fs::exists(installed, error) &&
               fs::read_symlink(exe, error) == fs::canonical(installed, error);
      },
      120s))
      << run.output();
  EXPECT_EQ(fs::read_symlink(app_data / "current"), fs::path("versions/0.2.0"));
  ASSERT_TRUE(run.wait_until(
      [&] { return saved_text(app_data, "lastSeenReleaseVersion") == "0.2.0"; }, 120s))
      << run.output();
  ASSERT_TRUE(run.wait_until([&] { return !(window = main_window(run.pid())).empty(); }, 120s));
  screenshot("update-release-notes.png");
  ASSERT_EQ(shell::test::send_close_request(run.pid()), 1);
  EXPECT_EQ(run.wait_for_exit(60s), 0) << run.output();
  EXPECT_EQ(saved_text(app_data, "releaseNotes"), kNotes);
  EXPECT_EQ(saved_text(app_data, "releaseNotesVersion"), "0.2.0");

  // A second start of 0.2.0: it checks (nothing newer) and does not show the notes again.
  const auto checks = server.requests().to("/update.json").size();
  ProgramRun again(installed.string(), home());
  ASSERT_TRUE(
      again.wait_until([&] { return server.requests().to("/update.json").size() > checks; }, 120s))
      << again.output();
  ASSERT_TRUE(again.wait_until([&] { return !main_window(again.pid()).empty(); }, 120s));
  screenshot("update-release-notes-second-start.png");
  ASSERT_EQ(shell::test::send_close_request(again.pid()), 1);
  EXPECT_EQ(again.wait_for_exit(60s), 0) << again.output();
  EXPECT_EQ(saved_text(app_data, "lastSeenReleaseVersion"), "0.2.0");
  EXPECT_EQ(saved_text(app_data, "releaseNotesVersion"), "0.2.0");
  EXPECT_EQ(server.requests().to("/files/quillmere-0.2.0.tar.gz").size(), 1u);
}

}  // namespace
}  // namespace qm::updater
