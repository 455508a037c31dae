// The overlay window on a real X server (Xvfb, no window manager): how it is created, hidden
// and shown again, edit mode and click-through, and the event the pages get.
#include "overlay_fixture.hpp"

#include <X11/Xlib.h>

namespace qm::overlay::test {
namespace {

using namespace std::chrono_literals;

const app::Reply kNull("null");

bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The numbers are the size of the test server's screen, so a different Xvfb screen needs a change
// here.
bool covers_screen(const XProbe::Facts& f) {
  return f.viewable && f.x == 0 && f.y == 0 && f.width == 1920 && f.height == 1080;
}

TEST_F(OverlayFixture, TheFirstToggleCreatesTheOverlayClickThroughWithoutAnEvent) {
  open("main", "overlay.html#main");
  ASSERT_TRUE(wait_for({"subscribed:main"}));
  // Read before the overlay exists, so that the later comparison shows its creation did not take
  // the focus.
  const Window focus_before = probe_->focus();

  EXPECT_EQ(call("toggle_overlay"), kNull);
  const Window overlay = overlay_x_window();
  ASSERT_NE(overlay, 0u);
  ASSERT_TRUE(wait_for({"subscribed:overlay"}));  // the page is the embedded "overlay.html"
  ASSERT_TRUE(wait_for_facts(overlay, covers_screen)) << probe_->facts(overlay).width;

  const auto facts = probe_->facts(overlay);
  EXPECT_EQ(facts.depth, 32);             // a visual with an alpha channel
  EXPECT_FALSE(facts.override_redirect);  // nothing frames it here
  const auto state = probe_->net_wm_state(overlay);
  for (const char* wanted : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR",
                             "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}) {
    EXPECT_TRUE(has(state, wanted)) << wanted;
  }
  // Zero asks a window manager that honours the Motif hints for no border or title.
  EXPECT_EQ(probe_->motif_decorations(overlay), 0);
  // An empty input shape is what lets clicks through: the window is drawn but no point of it
  // receives the mouse.
  EXPECT_EQ(probe_->input_rectangles(overlay), 0);
  EXPECT_EQ(probe_->focus(), focus_before);

  // Absence can only be checked after waiting. The pause gives an unwanted event time to reach the
  // pages.
  settle(300ms);
  EXPECT_FALSE(reports_.contains("edit-mode:main"));
  EXPECT_FALSE(reports_.contains("edit-mode:overlay"));
  EXPECT_FALSE(edit_mode_.load());
  // The collected lines outlive each test and the warning comes once per process, so the count is
  // one even if an earlier test created an overlay.
  EXPECT_EQ(ErrorLines::instance().count_containing("no compositing manager"), 1);
}

TEST_F(OverlayFixture, HidingKeepsEditModeAndShowingAgainLeavesItAndTellsBothWindows) {
  open("main", "overlay.html#main");
  ASSERT_TRUE(wait_for({"subscribed:main"}));
  ASSERT_EQ(call("toggle_overlay"), kNull);
  const Window overlay = overlay_x_window();
  // Both pages must be subscribed before edit mode changes, because the reports compared below
  // count events from the first one on.
  ASSERT_TRUE(wait_for({"subscribed:overlay"}));

  ASSERT_EQ(call("set_overlay_edit_mode", {{"enabled", true}}), kNull);
  EXPECT_TRUE(wait_for_report("edit-mode:main", "true"));
  EXPECT_TRUE(wait_for_report("edit-mode:overlay", "true"));
  EXPECT_TRUE(wait_for_input_rectangles(overlay, 1));  // takes the mouse while editing

  ASSERT_EQ(call("toggle_overlay"), kNull);
  // Hidden means unmapped, not destroyed: the same window id is used again when the overlay is
  // shown.
  EXPECT_TRUE(wait_for_facts(overlay, [](const auto& f) { return f.exists && !f.viewable; }));
  EXPECT_TRUE(edit_mode_.load());

  ASSERT_EQ(call("toggle_overlay"), kNull);
  EXPECT_TRUE(wait_for_facts(overlay, covers_screen));
  // Showing, not hiding, resets the flag. It was still true while the overlay was hidden.
  EXPECT_FALSE(edit_mode_.load());
  EXPECT_TRUE(wait_for_report("edit-mode:main", "true|false"));
  EXPECT_TRUE(wait_for_report("edit-mode:overlay", "true|false"));
  EXPECT_TRUE(wait_for_input_rectangles(overlay, 0));

  // Showing it again sends false even when edit mode was already off.
  ASSERT_EQ(call("toggle_overlay"), kNull);
  EXPECT_TRUE(wait_for_facts(overlay, [](const auto& f) { return !f.viewable; }));
  ASSERT_EQ(call("toggle_overlay"), kNull);
  // The second false comes from this showing alone, so the event is sent on every later showing
  // and not only when the flag changes.
  EXPECT_TRUE(wait_for_report("edit-mode:main", "true|false|false"));
  EXPECT_TRUE(wait_for_report("edit-mode:overlay", "true|false|false"));
}

// Covers the one state in which the flag and the window disagree: edit mode is on, yet the new
// overlay lets clicks through.
TEST_F(OverlayFixture, EditModeSetBeforeTheOverlayExistsIsKeptByItsCreation) {
  open("main", "overlay.html#main");
  ASSERT_TRUE(wait_for({"subscribed:main"}));
  overlay_->window.toggle_overlay_edit_mode(*shell_);  // no overlay: nothing happens
  EXPECT_FALSE(edit_mode_.load());

  ASSERT_EQ(call("set_overlay_edit_mode", {{"enabled", true}}), kNull);
  // The command sets the flag even without an overlay, whereas the toggle above left it alone.
  EXPECT_TRUE(edit_mode_.load());
  ASSERT_EQ(call("toggle_overlay"), kNull);
  const Window overlay = overlay_x_window();
  ASSERT_TRUE(wait_for({"subscribed:overlay"}));
  EXPECT_TRUE(wait_for_facts(overlay, covers_screen));
  EXPECT_EQ(probe_->input_rectangles(overlay), 0);  // click-through although the flag is on
  EXPECT_TRUE(edit_mode_.load());
  settle(300ms);
  // The flag was set when there was no overlay, which sends no event, and creating the overlay
  // does not make up for it.
  EXPECT_FALSE(reports_.contains("edit-mode:main"));

  // So the edit shortcut's action turns edit mode off first.
  overlay_->window.toggle_overlay_edit_mode(*shell_);
  EXPECT_FALSE(edit_mode_.load());
  EXPECT_TRUE(wait_for_report("edit-mode:main", "false"));
  EXPECT_TRUE(wait_for_report("edit-mode:overlay", "false"));
}

// The command works on a hidden overlay, input shape and events included, while the toggle first
// requires a visible one.
TEST_F(OverlayFixture, EditModeOnAHiddenOverlaySwitchesClickThroughButItsToggleDoesNothing) {
  open("main", "overlay.html#main");
  ASSERT_TRUE(wait_for({"subscribed:main"}));
  ASSERT_EQ(call("toggle_overlay"), kNull);
  const Window overlay = overlay_x_window();
  ASSERT_TRUE(wait_for({"subscribed:overlay"}));
  ASSERT_EQ(call("toggle_overlay"), kNull);
  ASSERT_TRUE(wait_for_facts(overlay, [](const auto& f) { return f.exists && !f.viewable; }));

  ASSERT_EQ(call("set_overlay_edit_mode", {{"enabled", true}}), kNull);
  EXPECT_TRUE(wait_for_input_rectangles(overlay, 1));
  EXPECT_TRUE(wait_for_report("edit-mode:main", "true"));
  EXPECT_TRUE(wait_for_report("edit-mode:overlay", "true"));

  overlay_->window.toggle_overlay_edit_mode(*shell_);
  settle(300ms);
  EXPECT_TRUE(edit_mode_.load());
  // Still a single value: the ignored toggle sent no event, and the pause before this would have
  // let one arrive.
  EXPECT_EQ(reports_["edit-mode:main"], "true");
  EXPECT_FALSE(probe_->facts(overlay).viewable);
}

TEST_F(OverlayFixture, ClicksPassThroughTheOverlayOnlyOutsideEditMode) {
  TargetWindow below(100, 100, 300, 200);
  ASSERT_EQ(call("toggle_overlay"), kNull);
  const Window overlay = overlay_x_window();
  ASSERT_TRUE(wait_for({"subscribed:overlay"}));
  ASSERT_TRUE(wait_for_facts(overlay, covers_screen));

  // The point 200, 200 lies inside the window below, which spans 100 to 400 across and 100 to 300
  // down, and also under the full-screen overlay.
  probe_->click(200, 200);
  // The click arrives asynchronously, so each pass drains the target's events before it compares
  // the count.
  EXPECT_TRUE(shell::gtk::pump_until([&] { return below.drain(), below.clicks() == 1; },
                                     qm::testing_support::scaled(5s)));

  ASSERT_EQ(call("set_overlay_edit_mode", {{"enabled", true}}), kNull);
  // The new input shape must be in effect before the click, or the click could still fall through
  // to the window below.
  ASSERT_TRUE(wait_for_input_rectangles(overlay, 1));
  probe_->click(200, 200);
  settle(300ms);
  below.drain();
  EXPECT_EQ(below.clicks(), 1);  // the overlay took it

  ASSERT_EQ(call("set_overlay_edit_mode", {{"enabled", false}}), kNull);
  ASSERT_TRUE(wait_for_input_rectangles(overlay, 0));
  probe_->click(200, 200);
  // Two and not three: the click made during edit mode was never delivered late to the window
  // below.
  EXPECT_TRUE(shell::gtk::pump_until([&] { return below.drain(), below.clicks() == 2; },
                                     qm::testing_support::scaled(5s)));
}

}  // namespace
}  // namespace qm::overlay::test
