// The overlay's shortcuts on a real X server (Xvfb), typed through XTest: what they do, and
// which key presses the focused window still gets.
#include "overlay_fixture.hpp"

#include <X11/keysym.h>

namespace qm::overlay::test {
namespace {

using namespace std::chrono_literals;

const app::Reply kNull("null");

// Counts every press since the target was created, not since the last call, so expected numbers
// grow through a test.
int presses_of(TargetWindow& target, KeySym key) {
  target.drain();
  return int(std::count(target.keys().begin(), target.keys().end(), key));
}

class OverlayKeys : public OverlayFixture {
 protected:
  // The hook's thread has claimed the key: its grabs and its raw events are in place.
  bool wait_until_claimed(KeySym key, unsigned int modifiers) {
    return shell::gtk::pump_until([&] { return probe_->key_grabbed_elsewhere(key, modifiers); },
                                  qm::testing_support::scaled(10s));
  }
  // The release happens on the hook's thread some time after edit mode ends. A key typed before it
  // could still be taken.
  bool wait_until_released(KeySym key, unsigned int modifiers) {
    return shell::gtk::pump_until([&] { return !probe_->key_grabbed_elsewhere(key, modifiers); },
                                  qm::testing_support::scaled(10s));
  }
  bool wait_for_overlay(bool viewable) {
    return shell::gtk::pump_until(
        [&] {
          // Looked up on each pass because the window may not exist yet. A missing window
          // satisfies neither wait, so waiting for false proves that the overlay exists but is
          // hidden.
          const Window window = probe_->find_titled(kOverlayTitle);
          return window != 0 && probe_->facts(window).viewable == viewable;
        },
        qm::testing_support::scaled(10s));
  }
  // Past the 401 ms a shortcut waits between accepted presses.
  void past_debounce() { settle(450ms); }
};

TEST_F(OverlayKeys, TheOverlayShortcutCreatesHidesAndShowsTheOverlayAndIsSwallowed) {
  TargetWindow focused(100, 100, 300, 200);
  ASSERT_EQ(call("register_overlay_shortcut", {{"shortcutStr", "CommandOrControl+Space"}}), kNull);
  // Registration returns before the grab is in place. A chord typed too early would go to the
  // focused window and start no action.
  ASSERT_TRUE(wait_until_claimed(XK_space, ControlMask));
  EXPECT_TRUE(overlay_->shortcuts.keyboard_hook_started());

  probe_->chord({XK_Control_L, XK_space});
  EXPECT_TRUE(wait_for_overlay(true));
  past_debounce();
  probe_->chord({XK_Control_L, XK_space});
  EXPECT_TRUE(wait_for_overlay(false));
  past_debounce();
  // With Caps Lock on, the shortcut is still the shortcut.
  probe_->chord({XK_Caps_Lock});
  // Caps Lock adds a bit to the modifier state, and an X key grab matches that state exactly, so
  // the shortcut needs a grab for this state as well.
  probe_->chord({XK_Control_L, XK_space});
  EXPECT_TRUE(wait_for_overlay(true));
  // The lock state belongs to the X server and outlives the test, so it is switched off again.
  probe_->chord({XK_Caps_Lock});

  EXPECT_EQ(presses_of(focused, XK_space), 0);
  // One press for each of the three Ctrl+Space chords.
  EXPECT_EQ(presses_of(focused, XK_Control_L), 3);  // the modifier itself is not taken
}

TEST_F(OverlayKeys, PressesWithinTheDebounceAreSwallowedWithoutAction) {
  TargetWindow focused(100, 100, 300, 200);
  ASSERT_EQ(call("register_overlay_shortcut", {{"shortcutStr", "Ctrl+Space"}}), kNull);
  ASSERT_TRUE(wait_until_claimed(XK_space, ControlMask));
  probe_->chord({XK_Control_L, XK_space});
  ASSERT_TRUE(wait_for_overlay(true));
  probe_->chord({XK_Control_L, XK_space});  // well within 401 ms of the first
  settle(300ms);
  // An accepted second press would have hidden the overlay during the pause, and this wait would
  // then time out.
  EXPECT_TRUE(wait_for_overlay(true));
  EXPECT_EQ(presses_of(focused, XK_space), 0);
}

TEST_F(OverlayKeys, TheEditShortcutAndEscapeSwitchEditModeAndOnlyEscapeIsSwallowed) {
  TargetWindow focused(100, 100, 300, 200);
  open("main", "overlay.html#main");
  ASSERT_TRUE(wait_for({"subscribed:main"}));
  ASSERT_EQ(call("register_overlay_shortcut", {{"shortcutStr", "Ctrl+Space"}}), kNull);
  ASSERT_EQ(call("register_overlay_edit_shortcut", {{"shortcutStr", "Ctrl+Shift+Space"}}), kNull);
  ASSERT_TRUE(wait_until_claimed(XK_space, ControlMask));
  EXPECT_FALSE(probe_->key_grabbed_elsewhere(XK_Escape, 0));  // edit mode is off
  // The main window opened after the target and may have taken the focus. The counts below need
  // the target to have it.
  focused.take_focus();

  // The edit shortcut does nothing without a visible overlay, and is passed on.
  probe_->chord({XK_Control_L, XK_Shift_L, XK_space});
  settle(300ms);
  EXPECT_FALSE(edit_mode_.load());
  EXPECT_EQ(presses_of(focused, XK_space), 1);

  probe_->chord({XK_Control_L, XK_space});
  ASSERT_TRUE(wait_for_overlay(true));
  // The page must be listening before edit mode changes, or it would miss the event and its report
  // would lack the first value.
  ASSERT_TRUE(wait_for({"subscribed:overlay"}));
  const Window overlay = probe_->find_titled(kOverlayTitle);
  past_debounce();

  probe_->chord({XK_Control_L, XK_Shift_L, XK_space});
  // Reports append each value after a bar, so the later "true|false" proves both the order and the
  // number of events.
  EXPECT_TRUE(wait_for_report("edit-mode:main", "true"));
  EXPECT_TRUE(wait_for_report("edit-mode:overlay", "true"));
  EXPECT_TRUE(edit_mode_.load());
  EXPECT_TRUE(wait_for_input_rectangles(overlay, 1));
  EXPECT_EQ(presses_of(focused, XK_space), 2);  // passed on as well

  // Escape is claimed only once edit mode is on, and the hook's thread does that after the flag
  // changes, so the grab has to be awaited.
  ASSERT_TRUE(wait_until_claimed(XK_Escape, 0));
  probe_->chord({XK_Escape});
  EXPECT_TRUE(wait_for_report("edit-mode:main", "true|false"));
  EXPECT_TRUE(wait_for_report("edit-mode:overlay", "true|false"));
  EXPECT_FALSE(edit_mode_.load());
  EXPECT_TRUE(wait_for_input_rectangles(overlay, 0));
  EXPECT_EQ(presses_of(focused, XK_Escape), 0);

  // With edit mode off, Escape is any other key.
  ASSERT_TRUE(wait_until_released(XK_Escape, 0));
  probe_->chord({XK_Escape});
  EXPECT_TRUE(shell::gtk::pump_until([&] { return presses_of(focused, XK_Escape) == 1; },
                                     qm::testing_support::scaled(5s)));
  settle(200ms);
  // An unchanged report shows that the second Escape sent no further event.
  EXPECT_EQ(reports_["edit-mode:main"], "true|false");
}

TEST_F(OverlayKeys, EscapeLeavesEditModeAlsoWhileTheOverlayIsHidden) {
  TargetWindow focused(100, 100, 300, 200);
  open("main", "overlay.html#main");
  ASSERT_TRUE(wait_for({"subscribed:main"}));
  ASSERT_EQ(call("register_overlay_shortcut", {{"shortcutStr", "Ctrl+Space"}}), kNull);
  ASSERT_TRUE(wait_until_claimed(XK_space, ControlMask));
  // Toggling by command is not debounced, so the two toggles need no pause between them as chords
  // would.
  ASSERT_EQ(call("toggle_overlay"), kNull);
  ASSERT_TRUE(wait_for_overlay(true));
  ASSERT_EQ(call("set_overlay_edit_mode", {{"enabled", true}}), kNull);
  ASSERT_EQ(call("toggle_overlay"), kNull);
  ASSERT_TRUE(wait_for_overlay(false));
  // Hiding keeps edit mode on. Escape must therefore stay claimed, or the user could not leave the
  // mode from the keyboard.
  ASSERT_TRUE(edit_mode_.load());

  ASSERT_TRUE(wait_until_claimed(XK_Escape, ShiftMask));  // whatever the modifiers
  focused.take_focus();
  probe_->chord({XK_Shift_L, XK_Escape});
  EXPECT_TRUE(
      shell::gtk::pump_until([&] { return !edit_mode_.load(); }, qm::testing_support::scaled(5s)));
  EXPECT_TRUE(wait_for_report("edit-mode:main", "true|false"));
  EXPECT_EQ(presses_of(focused, XK_Escape), 0);
}

TEST_F(OverlayKeys, EscapeIsTakenAlsoWhenAnotherProgramHoldsOneOfItsCombinations) {
  TargetWindow focused(100, 100, 300, 200);
  ASSERT_EQ(call("register_overlay_shortcut", {{"shortcutStr", "Ctrl+Space"}}), kNull);
  ASSERT_TRUE(wait_until_claimed(XK_space, ControlMask));
  // X refuses a second client's grab of the same combination. That one refusal must not cost the
  // hook its other Escape combinations.
  probe_->hold_grab(XK_Escape, Mod1Mask);  // a desktop's own Alt+Escape
  ASSERT_EQ(call("set_overlay_edit_mode", {{"enabled", true}}), kNull);
  ASSERT_TRUE(wait_until_claimed(XK_Escape, 0));
  // Two samples, no modifiers and Ctrl+Shift, show that the grabs around the refused one were
  // still made.
  ASSERT_TRUE(wait_until_claimed(XK_Escape, ControlMask | ShiftMask));
  focused.take_focus();
  probe_->chord({XK_Escape});
  EXPECT_TRUE(
      shell::gtk::pump_until([&] { return !edit_mode_.load(); }, qm::testing_support::scaled(5s)));
  settle(200ms);
  EXPECT_EQ(presses_of(focused, XK_Escape), 0);
}

TEST_F(OverlayKeys, KeysThatAreNotTheShortcutReachTheFocusedWindow) {
  TargetWindow focused(100, 100, 300, 200);
  ASSERT_EQ(call("register_overlay_shortcut", {{"shortcutStr", "Ctrl+Space"}}), kNull);
  ASSERT_TRUE(wait_until_claimed(XK_space, ControlMask));
  focused.take_focus();
  probe_->chord({XK_space});                          // no Ctrl
  probe_->chord({XK_Control_L, XK_Alt_L, XK_space});  // an extra modifier
  // No edit shortcut is registered in this test, so Shift is just another extra modifier here.
  probe_->chord({XK_Control_L, XK_Shift_L, XK_space});
  // All three presses must arrive before the absence of an overlay means anything. The pause that
  // follows leaves time for a late toggle to show.
  EXPECT_TRUE(shell::gtk::pump_until([&] { return presses_of(focused, XK_space) == 3; },
                                     qm::testing_support::scaled(5s)));
  settle(300ms);
  EXPECT_EQ(probe_->find_titled(kOverlayTitle), 0u);  // none of them toggled the overlay
}

}  // namespace
}  // namespace qm::overlay::test
