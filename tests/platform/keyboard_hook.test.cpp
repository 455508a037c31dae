// The low-level keyboard hook against the real system: keys typed with SendInput.
#include "platform/keyboard_hook.hpp"

#include "support/time_scale.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace qm::platform {
namespace {

using namespace std::chrono_literals;

// Types keys with SendInput and compares what two hooks see: the one under test, which asks its
// client about each key, and an observer that stands for another program. The observer must be
// installed first, because Windows calls the newest hook first and a swallowed key then never
// reaches it. Each side writes to its own recorder, and the test compares the two lists once the
// last key has arrived.
struct KeyEvent {
  bool down;
  std::uint32_t vk;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

class Recorder {
 public:
  void add(KeyEvent event) {
    const std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  // Returns a copy made under the lock, so the test can read it while a hook thread goes on
  // adding.
  std::vector<KeyEvent> events() const {
    const std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<KeyEvent> events_;
};

// The overlay's shortcut here: Ctrl+Shift+O.
class ShortcutClient final : public KeyboardHookClient {
 public:
  // Records the key before deciding, so swallowed keys are in the list too. The direction isn't
  // looked at: O going up with Ctrl and Shift still held is swallowed like O going down. held must
  // match exactly.
  bool on_key_event(bool key_down, std::uint32_t vk, KeyModifiers held) override {
    seen.add({key_down, vk});
    return vk == 'O' && held == KeyModifiers{.ctrl = true, .shift = true};
  }
  std::vector<SwallowedKey> swallowed_keys() override { return {}; }
  Recorder seen;
};

// What reaches the hooks installed before the program's: the keys it passed on.
Recorder* passed_on = nullptr;

// A hook procedure gets no pointer of its own, so the recorder is reached through the global. Keys
// pressed with Alt held arrive as WM_SYSKEYDOWN and count as down as well. The event is passed
// along in each case.
LRESULT CALLBACK observe(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && passed_on != nullptr) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    passed_on->add({message == WM_KEYDOWN || message == WM_SYSKEYDOWN,
                    static_cast<std::uint32_t>(event->vkCode)});
  }
  return CallNextHookEx(nullptr, code, message, data);
}

// A hook of another program, on its own thread with its own message loop.
class ObserverHook {
 public:
  ObserverHook() {
    thread_ = std::thread([this] {
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
      HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, &observe, GetModuleHandleW(nullptr), 0);
      // Stored before installed_, which the constructor waits for, so the destructor has the id to
      // post to.
      thread_id_.store(GetCurrentThreadId());
      installed_.store(hook != nullptr ? 1 : -1);
      // Windows calls a low-level hook through the message loop of the thread that installed it,
      // so this thread must keep fetching. GetMessageW gives 0 for WM_QUIT and -1 on an error;
      // both end the loop.
      while (hook != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
      }
      if (hook != nullptr) UnhookWindowsHookEx(hook);
    });
    while (installed_.load() == 0) std::this_thread::sleep_for(1ms);
  }
  // WM_QUIT ends the loop and the thread removes its own hook. If the hook was never installed,
  // the thread has already ended and join returns at once.
  ~ObserverHook() {
    PostThreadMessageW(thread_id_.load(), WM_QUIT, 0, 0);
    thread_.join();
  }
  bool installed() const { return installed_.load() == 1; }

 private:
  std::thread thread_;
  std::atomic<DWORD> thread_id_{0};
  std::atomic<int> installed_{0};
};

INPUT key(WORD vk, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  return input;
}

// Asks once more after the deadline, so a condition met during the last sleep still counts.
bool eventually(const std::function<bool()>& done) {
  for (const auto end = std::chrono::steady_clock::now() + testing_support::scaled(30s);
       std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(10ms)) {
    if (done()) return true;
  }
  return done();
}

TEST(LowLevelKeyboardHook, SwallowsTheShortcutAndPassesOtherKeysOn) {
  Recorder observed;
  passed_on = &observed;
  ObserverHook observer;
  ASSERT_TRUE(observer.installed());

  ShortcutClient client;
  const auto hook = make_system_keyboard_hook(client);
  // Stays 0 while run() is working and becomes 1 or -1 when it returns.
  std::atomic<int> ran{0};
  std::thread hook_thread([&] { ran.store(hook->run() ? 1 : -1); });

  // The hook is in place once a key sent now reaches it.
  ASSERT_TRUE(eventually([&] {
    // If run() has already returned, waiting is pointless; the assertion below then reports it.
    if (ran.load() != 0) return true;
    INPUT probe[] = {key(VK_F24, true), key(VK_F24, false)};
    SendInput(2, probe, sizeof(INPUT));
    return !client.seen.events().empty();
  }));
  ASSERT_EQ(ran.load(), 0) << "the hook could not be installed";

  // O is released before Shift and Ctrl, so both of its events fall while the shortcut is held.
  INPUT typed[] = {key(VK_LCONTROL, true), key(VK_LSHIFT, true),  key('O', true),
                   key('O', false),        key(VK_LSHIFT, false), key(VK_LCONTROL, false),
                   key('A', true),         key('A', false)};
  ASSERT_EQ(SendInput(8, typed, sizeof(INPUT)), 8u);
  // Keys arrive in the order typed, so once A has gone up at the observer the earlier ones have
  // been handled.
  const KeyEvent last{false, 'A'};
  ASSERT_TRUE(eventually([&] {
    const auto events = observed.events();
    return !events.empty() && events.back() == last;
  }));

  // The thread must be joined before the locals it uses go out of scope.
  hook->stop();
  hook_thread.join();
  passed_on = nullptr;

  // How many F24 probes were sent depends on how long the hook took to start, so they are removed
  // before comparing.
  const auto without_probes = [](std::vector<KeyEvent> events) {
    std::erase_if(events, [](const KeyEvent& e) { return e.vk == VK_F24; });
    return events;
  };
  const std::vector<KeyEvent> all{{true, VK_LCONTROL}, {true, VK_LSHIFT},  {true, 'O'},
                                  {false, 'O'},        {false, VK_LSHIFT}, {false, VK_LCONTROL},
                                  {true, 'A'},         {false, 'A'}};
  EXPECT_EQ(without_probes(client.seen.events()), all);
  const std::vector<KeyEvent> others{{true, VK_LCONTROL},  {true, VK_LSHIFT}, {false, VK_LSHIFT},
                                     {false, VK_LCONTROL}, {true, 'A'},       {false, 'A'}};
  // Eight events were typed and six are expected here: O going down and O going up are gone.
  EXPECT_EQ(without_probes(observed.events()), others);
}

}  // namespace
}  // namespace qm::platform
