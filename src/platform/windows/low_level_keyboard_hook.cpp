// Windows implementation of the keyboard hook: a low-level keyboard hook for the whole system,
// pumped by the thread that installed it. The hook procedure asks the client about every key
// event and swallows the ones it answers true for.
#include "platform/keyboard_hook.hpp"

#include <windows.h>

#include <atomic>

namespace qm::platform {
namespace {

// A low-level hook procedure gets no context of its own: the one installed hook's client.
std::atomic<KeyboardHookClient*> hook_client{nullptr};

bool is_down(int virtual_key) {
  return (GetAsyncKeyState(virtual_key) & 0x8000) != 0;
}

LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM message, LPARAM data) {
  if (code != 0) return CallNextHookEx(nullptr, code, message, data);
  KeyboardHookClient* client = hook_client.load();
  if (client == nullptr) return CallNextHookEx(nullptr, code, message, data);
  const KeyModifiers held{.ctrl = is_down(VK_CONTROL),
                          .shift = is_down(VK_SHIFT),
                          .alt = is_down(VK_MENU),
                          .win = is_down(VK_LWIN) || is_down(VK_RWIN)};
  const bool key_down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
  if (client->on_key_event(key_down, static_cast<std::uint32_t>(event->vkCode), held)) return 1;
  return CallNextHookEx(nullptr, code, message, data);
}

class LowLevelKeyboardHook final : public KeyboardHook {
 public:
  explicit LowLevelKeyboardHook(KeyboardHookClient& client) : client_(client) {}

  bool run() override {
    thread_id_.store(GetCurrentThreadId());
    hook_client.store(&client_);
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, &keyboard_hook_proc, nullptr, 0);
    if (hook == nullptr) {
      hook_client.store(nullptr);
      return false;
    }
    MSG message;
    while (!stopping_.load() && GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    UnhookWindowsHookEx(hook);
    hook_client.store(nullptr);
    return true;
  }

  // The hook decides per event: there is nothing to claim ahead.
  void refresh() override {}

  void stop() override {
    stopping_.store(true);
    if (const DWORD thread = thread_id_.load(); thread != 0)
      PostThreadMessageW(thread, WM_QUIT, 0, 0);
  }

 private:
  KeyboardHookClient& client_;
  std::atomic<DWORD> thread_id_{0};
  std::atomic<bool> stopping_{false};
};

}  // namespace

std::unique_ptr<KeyboardHook> make_system_keyboard_hook(KeyboardHookClient& client) {
  return std::make_unique<LowLevelKeyboardHook>(client);
}

}  // namespace qm::platform
