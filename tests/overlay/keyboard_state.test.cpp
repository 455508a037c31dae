/*
 * Checks the decision made for each key event: which action it starts and whether the focused
 * window is denied the key. The tests drive classify_key_event directly, with a clock they move by
 * hand, so the debounce is tested to the millisecond without sleeping. An accepted press stamps
 * the time, and the next one counts only when more than 400 ms have passed.
 */
#include "overlay/keyboard_state.hpp"

#include <gtest/gtest.h>

namespace qm::overlay {
namespace {

// A global because the state takes a plain function pointer as its clock. SetUp resets it, so no
// test inherits another's time.
std::uint64_t fake_now = 0;
std::uint64_t fake_clock() {
  return fake_now;
}

class Keyboard : public testing::Test {
 protected:
  void SetUp() override {
    fake_now = 1'700'000'000'000;
    state_.edit_mode = &edit_mode_;
    state_.clock = &fake_clock;
    state_.overlay.store(*parse_shortcut("CommandOrControl+Space"));
    state_.edit.store(*parse_shortcut("CommandOrControl+Shift+Space"));
  }
  KeyDecision press(std::uint32_t vk, Modifiers m = {}) {
    return classify_key_event(state_, true, vk, m);
  }

  std::atomic<bool> edit_mode_{false};
  KeyboardState state_;
};

// The values are positional: Ctrl, Shift, Alt, then the fourth modifier.
constexpr Modifiers kCtrl{true, false, false, false};
constexpr Modifiers kCtrlShift{true, true, false, false};

TEST_F(Keyboard, ClassifiesPresses) {
  EXPECT_EQ(press(vk::kSpace, kCtrl), (KeyDecision{HookAction::kToggleOverlay, true}));
  // Moves well past the debounce so that it cannot influence the next result.
  fake_now += 1000;
  EXPECT_EQ(press(vk::kSpace, kCtrlShift), (KeyDecision{HookAction::kToggleEditMode, false}));
  EXPECT_EQ(press(vk::kSpace), (KeyDecision{}));
  EXPECT_EQ(press(vk::kSpace, {true, false, true, false}), (KeyDecision{}));  // extra Alt
  EXPECT_EQ(press('K', kCtrl), (KeyDecision{}));
  EXPECT_EQ(classify_key_event(state_, false, vk::kSpace, kCtrl), (KeyDecision{}));  // release
}

TEST_F(Keyboard, EscapeOnlyWhileEditing) {
  EXPECT_EQ(press(vk::kEscape), (KeyDecision{}));
  edit_mode_ = true;
  // Escape matches whatever modifiers are held, unlike the shortcuts, which need an exact match.
  EXPECT_EQ(press(vk::kEscape, kCtrlShift), (KeyDecision{HookAction::kLeaveEditMode, true}));
}

TEST_F(Keyboard, HeldShortcutRepeatsAreSwallowedAndDebounced) {
  EXPECT_EQ(press(vk::kSpace, kCtrl).action, HookAction::kToggleOverlay);
  for (int repeat = 0; repeat < 3; ++repeat) {  // auto-repeat every 30 ms
    fake_now += 30;
    EXPECT_EQ(press(vk::kSpace, kCtrl), (KeyDecision{HookAction::kNone, true}));
  }
  // The three repeats already used 90 ms, so adding 311 ms lands exactly 401 ms after the accepted
  // press. Had the repeats renewed the stamp, only 311 ms would have passed and this press would
  // be rejected.
  fake_now += 401 - 90;  // 401 ms after the accepted press
  EXPECT_EQ(press(vk::kSpace, kCtrl).action, HookAction::kToggleOverlay);
}

TEST_F(Keyboard, EditShortcutDebounceDoesNotExtendTheWait) {
  EXPECT_EQ(press(vk::kSpace, kCtrlShift).action, HookAction::kToggleEditMode);
  fake_now += 300;
  EXPECT_EQ(press(vk::kSpace, kCtrlShift), (KeyDecision{HookAction::kNone, false}));
  // This is 450 ms after the accepted press but only 150 ms after the rejected one, so it passes
  // only if rejected presses leave the stamp alone.
  fake_now += 150;
  EXPECT_EQ(press(vk::kSpace, kCtrlShift).action, HookAction::kToggleEditMode);
}

TEST_F(Keyboard, ClockSetBackRejectsUntilItPassesTheStamp) {
  EXPECT_EQ(press(vk::kSpace, kCtrl).action, HookAction::kToggleOverlay);
  const std::uint64_t stamp = fake_now;
  fake_now -= 3'600'000;
  // The time now lies before the stamp. An unsigned subtraction would wrap to a huge wait and
  // accept the press, so this case needs its own check.
  EXPECT_EQ(press(vk::kSpace, kCtrl).action, HookAction::kNone);
  fake_now = stamp + 400;
  EXPECT_EQ(press(vk::kSpace, kCtrl).action, HookAction::kNone);
  fake_now = stamp + 401;
  EXPECT_EQ(press(vk::kSpace, kCtrl).action, HookAction::kToggleOverlay);
}

// The overlay shortcut is compared first, so an equal edit shortcut never gets its turn, even
// after the debounce has run out.
TEST_F(Keyboard, SameTextForBothMakesTheEditShortcutUnreachable) {
  state_.edit.store(*parse_shortcut("Ctrl+Space"));
  EXPECT_EQ(press(vk::kSpace, kCtrl).action, HookAction::kToggleOverlay);
  fake_now += 1000;
  EXPECT_EQ(press(vk::kSpace, kCtrl).action, HookAction::kToggleOverlay);
}

TEST(WallClock, IsMillisecondsSinceEpoch) {
  const auto now = system_wall_clock_ms();
  EXPECT_GT(now, 1'600'000'000'000u);
}

}  // namespace
}  // namespace qm::overlay
