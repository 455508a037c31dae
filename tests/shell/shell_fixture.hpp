/*
 * Runs a shell inside the test process and collects what its pages saw. SetUp fills a command
 * table and starts the shell on it; a page calls the report command, which files a value under a
 * key in reports_, and wait_for runs the main loop until the wanted keys are there. A test
 * therefore opens a page, waits for its keys and only then compares the values.
 */
#pragma once

#include "app/command_table.hpp"
#include "app/runtime.hpp"
#include "shell/app_context.hpp"
#include "shell/gtk/gtk_shell.hpp"
#include "shell/local_file_path.hpp"
#include "support/time_scale.hpp"

#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <stdlib.h>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

namespace qm::shell::test {

// A real GTK shell on the real main loop, serving the test pages packed at build time, with
// a command table whose "report" command collects what the pages saw.
class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qm-shell-test-XXXXXX";
    data_dir_ = mkdtemp(pattern);
    context_ = std::make_unique<AppContext>(build_app_context(embedded_asset_table()));
    commands_ = std::make_unique<app::CommandTable>(runtime_.executor());
    // A second report under the same key replaces the first value. A call without a string key or
    // value throws out of value().
    commands_->add_sync("report", [this](const app::CommandArgs& args, app::AppHandle&) {
      reports_[args.get<std::string>("key").value()] = args.get<std::string>("value").value();
      return app::Reply("null");
    });
    // A missing or ill-typed text goes back as the table's own error; a good one is dumped as
    // JSON, so quotes in it come back escaped.
    commands_->add_sync("echo", [](const app::CommandArgs& args, app::AppHandle&) -> app::Reply {
      auto text = args.get<std::string>("text");
      if (!text) return std::unexpected(text.error());
      return nlohmann::json(*text).dump();
    });
    commands_->add_sync("fail", [](const app::CommandArgs&, app::AppHandle&) -> app::Reply {
      return std::unexpected(std::string("Región desconocida: xx"));
    });
    commands_->add_async(
        "later", [](app::CommandArgs, app::AppHandle&) -> boost::asio::awaitable<app::Reply> {
          co_return "42";
        });
    // Last, so that the table holds its commands before a page can call them.
    start_shell();
  }

  void TearDown() override {
    // The shell goes first, since it was given the folder that is removed next.
    shell_.reset();
    std::filesystem::remove_all(data_dir_);
  }

  // Kept apart from SetUp so that a test can reset shell_ and start another one on the same
  // folder, context and commands.
  void start_shell() {
    auto made = gtk::make_gtk_shell(
        *context_, *commands_,
        ShellOptions{.data_dir = data_dir_, .local_file_root = data_dir_ / "ranked-emblem"});
    ASSERT_TRUE(made) << made.error();
    shell_ = std::move(*made);
  }

  void open(const std::string& label, const std::string& page, bool visible = true) {
    WindowConfig config{.label = label,
                        .page = page,
                        .title = label,
                        .width = 640,
                        .height = 480,
                        .visible = visible};
    ASSERT_TRUE(shell_->create_window(config));
  }

  // Waits on the real loop for every key to be reported.
  bool wait_for(std::initializer_list<std::string> keys,
                std::chrono::milliseconds timeout = std::chrono::seconds(120)) {
    // Looks with contains, as operator[] would add the missing key and make the next look succeed.
    return gtk::pump_until(
        [&] {
          for (const auto& key : keys) {
            if (!reports_.contains(key)) return false;
          }
          return true;
        },
        qm::testing_support::scaled(timeout));
  }

  // Text safe to carry in an address fragment.
  static std::string percent_encoded(const std::string& text) {
    const std::string url = local_file_url("x", text);
    return url.substr(std::string("x://localhost/").size());
  }

  // The condition never holds, so the loop runs for the whole time, which is not scaled.
  void settle(std::chrono::milliseconds time) {
    gtk::pump_until([] { return false; }, time);
  }

  // Members are destroyed in reverse order, so the command table goes before the runtime whose
  // executor it was given.
  app::Runtime runtime_{2};
  std::filesystem::path data_dir_;
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<app::CommandTable> commands_;
  std::unique_ptr<Shell> shell_;
  std::map<std::string, std::string> reports_;
};

}  // namespace qm::shell::test
