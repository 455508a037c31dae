// The overlay under a window manager that frames its windows (twm): a frame beneath an empty
// input shape would still take the clicks, so the overlay leaves it.
#include "overlay_fixture.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace qm::overlay::test {
namespace {

using namespace std::chrono_literals;

// A successful reply holding the JSON text null, which these commands give when they have no
// result.
const app::Reply kNull("null");

class FramingWindowManager : public OverlayFixture {
 protected:
  void SetUp() override {
    // Skipping returns before anything is started, yet GoogleTest still calls TearDown. That is
    // why wm_ starts at -1 and the directory is checked for being empty.
    if (std::system("command -v twm >/dev/null 2>&1") != 0) GTEST_SKIP() << "twm is not installed";
    // mkdtemp writes the random name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/qm-twm-XXXXXX";
    rc_dir_ = mkdtemp(pattern);
    // Placed at random rather than by a click of the user; the one font every server has.
    std::ofstream(rc_dir_ / "twmrc") << "RandomPlacement\nNoTitle\n"
                                     << "TitleFont \"fixed\"\nResizeFont \"fixed\"\n"
                                     << "MenuFont \"fixed\"\nIconFont \"fixed\"\n"
                                     << "IconManagerFont \"fixed\"\n";
    // Forked before the base SetUp, so the child does not inherit the display connections and
    // shell that are made there.
    wm_ = fork();
    if (wm_ == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      execlp("twm", "twm", "-f", (rc_dir_ / "twmrc").c_str(), static_cast<char*>(nullptr));
      // Reached only if exec fails. _exit ends the child without running the exit handlers or
      // flushing the buffers it copied from the test process.
      _exit(127);
    }
    OverlayFixture::SetUp();
    ASSERT_TRUE(shell::gtk::pump_until([&] { return probe_->window_manager_running(); },
                                       qm::testing_support::scaled(10s)))
        << "the window manager did not start";
  }

  void TearDown() override {
    // The overlay goes first, while its window manager still runs. waitpid then reaps the child,
    // and only after that is its configuration directory removed.
    OverlayFixture::TearDown();
    if (wm_ > 0) {
      kill(wm_, SIGTERM);
      waitpid(wm_, nullptr, 0);
    }
    if (!rc_dir_.empty()) std::filesystem::remove_all(rc_dir_);
  }

  // A framing window manager makes its frame the window's parent, so a window that no longer sits
  // directly on the root has been framed.
  bool framed(TargetWindow& window) {
    return shell::gtk::pump_until([&] { return !probe_->facts(window.id()).on_root; },
                                  qm::testing_support::scaled(10s));
  }

  pid_t wm_ = -1;
  std::filesystem::path rc_dir_;
};

// Override-redirect tells the window manager to leave the window alone. The size is that of the
// test server's screen and must change with it.
bool out_of_frame_over_the_screen(const XProbe::Facts& f) {
  return f.viewable && f.override_redirect && f.on_root && f.x == 0 && f.y == 0 &&
         f.width == 1920 && f.height == 1080;
}

TEST_F(FramingWindowManager, TheOverlayLeavesItsFrameAndClicksStillPassThrough) {
  TargetWindow below(100, 100, 300, 200);
  ASSERT_TRUE(framed(below));
  // Random placement and the frame move the window from the requested 100, 100, so the clicks are
  // aimed from its real position.
  const auto spot = probe_->facts(below.id());

  ASSERT_EQ(call("toggle_overlay"), kNull);
  const Window overlay = overlay_x_window();
  ASSERT_NE(overlay, 0u);
  ASSERT_TRUE(wait_for_facts(overlay, out_of_frame_over_the_screen));
  EXPECT_EQ(probe_->input_rectangles(overlay), 0);

  probe_->click(spot.x + 50, spot.y + 50);
  // The comma expression reads the pending events before comparing, otherwise the count would
  // never change while waiting.
  EXPECT_TRUE(shell::gtk::pump_until([&] { return below.drain(), below.clicks() == 1; },
                                     qm::testing_support::scaled(5s)));

  ASSERT_EQ(call("set_overlay_edit_mode", {{"enabled", true}}), kNull);
  ASSERT_TRUE(wait_for_input_rectangles(overlay, 1));
  probe_->click(spot.x + 50, spot.y + 50);
  settle(300ms);
  below.drain();
  // The overlay took this click, so the count stays at one. The pause before it gives a wrongly
  // passed click time to arrive.
  EXPECT_EQ(below.clicks(), 1);

  // Hidden and shown again, it stays out of the window manager's hands.
  ASSERT_EQ(call("toggle_overlay"), kNull);
  ASSERT_TRUE(wait_for_facts(overlay, [](const auto& f) { return f.exists && !f.viewable; }));
  ASSERT_EQ(call("toggle_overlay"), kNull);
  EXPECT_TRUE(wait_for_facts(overlay, out_of_frame_over_the_screen));
  // Showing the overlay again ends edit mode, so its input shape is empty once more and the next
  // click reaches the window below.
  EXPECT_TRUE(wait_for_input_rectangles(overlay, 0));
  probe_->click(spot.x + 50, spot.y + 50);
  EXPECT_TRUE(shell::gtk::pump_until([&] { return below.drain(), below.clicks() == 2; },
                                     qm::testing_support::scaled(5s)));
}

}  // namespace
}  // namespace qm::overlay::test
