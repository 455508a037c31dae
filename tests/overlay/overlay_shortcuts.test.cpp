// Registration of the shortcuts and the overlay commands without a display: the keyboard hook
// is the real one (it cannot reach an X server here) or, where a test drives key events, a
// scripted one standing in for the system.
#include "command_harness.hpp"
#include "overlay/overlay_commands.hpp"
#include "support/time_scale.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace qm::overlay {
namespace {

using testing_support::RecordingApp;
using namespace std::chrono_literals;

// Polls every 5 ms without running any event loop, so it suits changes made by other threads. The
// last call after the deadline catches a change that came during the final sleep.
bool eventually(const std::function<bool()>& done) {
  for (auto end = std::chrono::steady_clock::now() + testing_support::scaled(30s);
       std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(5ms)) {
    if (done()) return true;
  }
  return done();
}

// No X server answers here, whatever the environment holds.
class NoDisplay : public testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string at once, because setenv may invalidate the pointer that getenv
    // returned.
    if (const char* display = std::getenv("DISPLAY")) saved_ = display;
    ::setenv("DISPLAY", ":59731", 1);
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("DISPLAY", saved_->c_str(), 1);
    } else {
      ::unsetenv("DISPLAY");
    }
  }
  // Empty when DISPLAY was not set at all, in which case TearDown removes the variable instead of
  // setting it to an empty text.
  std::optional<std::string> saved_;
};

using Registration = NoDisplay;

// The texts include one with modifiers only, an empty one and one with an unknown name. The error
// repeats the text exactly as given, with its spaces and capitals.
TEST_F(Registration, AnInvalidTextFailsWithItsTextAndStartsNothing) {
  std::atomic<bool> edit_mode{false};
  Overlay overlay(edit_mode);
  RecordingApp app;
  for (const char* text : {"Ctrl+Shift", "++", "", "Ctrl+A+Foo", " ctrl + , "}) {
    auto registered = overlay.shortcuts.register_overlay_shortcut(app, text);
    ASSERT_FALSE(registered) << text;
    EXPECT_EQ(registered.error(), std::string("Atajo no válido: ") + text);
    auto edit = overlay.shortcuts.register_overlay_edit_shortcut(app, text);
    ASSERT_FALSE(edit) << text;
    EXPECT_EQ(edit.error(), std::string("Atajo no válido: ") + text);
  }
  // Parsing comes before any side effect: after a failure no hook runs, no app handle is kept, and
  // the slot still has key code 0, which means no shortcut.
  EXPECT_FALSE(overlay.shortcuts.keyboard_hook_started());
  EXPECT_EQ(overlay.shortcuts.shortcut_app_handle(), nullptr);
  EXPECT_EQ(overlay.shortcuts.keyboard_state().overlay.vk.load(), 0u);
}

TEST_F(Registration, AFailedTextKeepsTheSlotAndTheFirstHandleIsKept) {
  std::atomic<bool> edit_mode{false};
  Overlay overlay(edit_mode);
  RecordingApp first, second;
  ASSERT_TRUE(overlay.shortcuts.register_overlay_edit_shortcut(first, "Alt+F4"));
  // F13 has no code, so this fails and the slot keeps Alt+F4. F1 is 0x70, which makes F4 0x73.
  ASSERT_FALSE(overlay.shortcuts.register_overlay_edit_shortcut(second, "Alt+F13"));
  ASSERT_TRUE(overlay.shortcuts.register_overlay_shortcut(second, "Cmd+K"));
  const KeyboardState& state = overlay.shortcuts.keyboard_state();
  EXPECT_EQ(state.edit.vk.load(), 0x73u);
  EXPECT_TRUE(state.edit.alt.load());
  EXPECT_EQ(state.overlay.vk.load(), std::uint32_t('K'));
  // Cmd sets the Windows-key modifier and not Ctrl, unlike CommandOrControl.
  EXPECT_TRUE(state.overlay.win.load());
  EXPECT_FALSE(state.overlay.ctrl.load());
  // The second app registered successfully too, but the handle stays with the first one that did.
  EXPECT_EQ(overlay.shortcuts.shortcut_app_handle(), &first);
}

// The factory counts how often a hook is made and otherwise returns the system's own. Registration
// succeeds even though that hook cannot reach a display, as the failure only shows later.
TEST_F(Registration, AHookThatCannotBeInstalledIsTriedAgainByTheNextRegistration) {
  std::atomic<bool> edit_mode{false};
  int hooks_made = 0;
  Overlay overlay(edit_mode, [&](platform::KeyboardHookClient& client) {
    ++hooks_made;
    return platform::make_system_keyboard_hook(client);
  });
  RecordingApp app;
  ASSERT_TRUE(overlay.shortcuts.register_overlay_shortcut(app, "Ctrl+Space"));
  EXPECT_EQ(hooks_made, 1);
  // The flag clears once the hook's run has failed. Registering before that would find a hook that
  // still counts as started, so the test waits first.
  EXPECT_TRUE(eventually([&] { return !overlay.shortcuts.keyboard_hook_started(); }));
  ASSERT_TRUE(overlay.shortcuts.register_overlay_edit_shortcut(app, "Ctrl+Shift+Space"));
  EXPECT_EQ(hooks_made, 2);
  EXPECT_TRUE(eventually([&] { return !overlay.shortcuts.keyboard_hook_started(); }));
}

// Stands in for the system's hook: the test types, the hook reports to its client.
class ScriptedHook final : public platform::KeyboardHook {
 public:
  explicit ScriptedHook(platform::KeyboardHookClient& client) : client_(client) {}
  // Holds its calling thread until stop() is called. Setting running first lets a test wait until
  // the hook is up before it types.
  bool run() override {
    running.store(true);
    while (!stopping_.load()) std::this_thread::sleep_for(1ms);
    return true;
  }
  // Only counted: a test uses this to see that the hook was told its set of claimed keys may have
  // changed.
  void refresh() override { refreshes.fetch_add(1); }
  void stop() override { stopping_.store(true); }
  // Reports the key on the caller's thread and returns the client's verdict, true meaning that the
  // key is swallowed.
  bool press(std::uint32_t vk, platform::KeyModifiers held = {}) {
    return client_.on_key_event(true, vk, held);
  }
  std::vector<platform::SwallowedKey> claimed() { return client_.swallowed_keys(); }

  std::atomic<bool> running{false};
  std::atomic<int> refreshes{0};

 private:
  platform::KeyboardHookClient& client_;
  // Atomic because stop() is called from another thread while run() is looping on it.
  std::atomic<bool> stopping_{false};
};

TEST(OverlayShortcuts, EscapeIsClaimedOnlyWhileEditModeIsOnAndLeavesIt) {
  std::atomic<bool> edit_mode{false};
  // Borrowed: the overlay receives ownership through the returned pointer, so this is valid only
  // while the overlay keeps the hook.
  ScriptedHook* hook = nullptr;
  Overlay overlay(edit_mode, [&](platform::KeyboardHookClient& client) {
    auto made = std::make_unique<ScriptedHook>(client);
    hook = made.get();
    return made;
  });
  RecordingApp app;  // runs posted actions at once; it has no windows
  ASSERT_TRUE(overlay.shortcuts.register_overlay_shortcut(app, "Ctrl+Shift+F2"));
  ASSERT_TRUE(eventually([&] { return hook != nullptr && hook->running.load(); }));
  // F2 is one above F1, so 0x70 + 1 gives 0x71.
  const platform::SwallowedKey shortcut{.vk = 0x71, .modifiers = {.ctrl = true, .shift = true}};
  EXPECT_EQ(hook->claimed(), std::vector{shortcut});

  const int before = hook->refreshes.load();
  overlay.window.set_overlay_edit_mode(app, true);
  // Compared with the earlier count and not with a fixed number, since registration may already
  // have caused refreshes.
  EXPECT_GT(hook->refreshes.load(), before);
  const platform::SwallowedKey escape{.vk = 0x1B, .any_modifiers = true};
  EXPECT_EQ(hook->claimed(), (std::vector{shortcut, escape}));

  // Alt is held to show that Escape counts with any modifiers. The app runs posted actions at
  // once, so edit mode is already off when the next line reads it.
  EXPECT_TRUE(hook->press(0x1B, {.alt = true}));
  EXPECT_FALSE(edit_mode.load());
  EXPECT_EQ(hook->claimed(), std::vector{shortcut});
  // With edit mode off, Escape is no longer claimed and goes on to the focused window.
  EXPECT_FALSE(hook->press(0x1B));
  EXPECT_TRUE(app.events().empty());  // no overlay, no event
}

TEST(OverlayCommands, ArgumentsAreReadBeforeAnyBodyRuns) {
  std::atomic<bool> edit_mode{false};
  Overlay overlay(edit_mode, [](platform::KeyboardHookClient& client) {
    return std::make_unique<ScriptedHook>(client);
  });
  // Never run: it only supplies the executor that the table needs, and these commands answer
  // inside dispatch.
  boost::asio::io_context io;
  app::CommandTable table(io.get_executor());
  add_overlay_commands(table, overlay);
  RecordingApp app;
  const auto call = [&](const std::string& name, nlohmann::json args) {
    std::optional<app::Reply> reply;
    app::CommandCall command{name, app::CommandArgs::from_object(std::move(args)), "main",
                             [&](app::Reply answer) { reply = std::move(answer); }};
    EXPECT_TRUE(table.dispatch(std::move(command), app));
    // value() throws if the command has not answered by now, so a command that became asynchronous
    // would fail here.
    return reply.value();
  };

  // The text "true" is not accepted for a boolean, and a missing argument is an error and not
  // false.
  EXPECT_FALSE(call("set_overlay_edit_mode", {{"enabled", "true"}}));
  EXPECT_FALSE(call("set_overlay_edit_mode", nlohmann::json::object()));
  EXPECT_FALSE(edit_mode.load());
  EXPECT_EQ(call("set_overlay_edit_mode", {{"enabled", true}}), app::Reply("null"));
  EXPECT_TRUE(edit_mode.load());
  EXPECT_TRUE(app.events().empty());

  EXPECT_FALSE(call("register_overlay_shortcut", {{"shortcutStr", 5}}));
  EXPECT_FALSE(call("register_overlay_edit_shortcut", nlohmann::json::object()));
  // Arguments of the wrong type or absent ones are turned down before registration begins, so no
  // hook is made for them.
  EXPECT_FALSE(overlay.shortcuts.keyboard_hook_started());
  // Here the argument is a proper string, so the error comes from the shortcut parser and not from
  // reading arguments.
  EXPECT_EQ(call("register_overlay_edit_shortcut", {{"shortcutStr", "Nope"}}),
            app::Reply(std::unexpected(std::string("Atajo no válido: Nope"))));

  // A handle without windows holds no overlay to create.
  EXPECT_FALSE(call("toggle_overlay", nlohmann::json::object()));
}

}  // namespace
}  // namespace qm::overlay
