#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qm::platform {

// The four modifiers a shortcut can ask for; either side of each counts.
struct KeyModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool win = false;
  friend bool operator==(const KeyModifiers&, const KeyModifiers&) = default;
};

// A key the hook keeps from the focused application: with exactly `modifiers` held (Caps Lock
// and Num Lock aside), or with any modifiers at all.
struct SwallowedKey {
  std::uint32_t vk = 0;  // Windows virtual-key code
  KeyModifiers modifiers;
  bool any_modifiers = false;
  friend bool operator==(const SwallowedKey&, const SwallowedKey&) = default;
};

// The hook's owner. Both calls come on the hook's thread and must answer quickly: every key
// press of the session waits for them where the system lets a hook decide per event.
class KeyboardHookClient {
 public:
  virtual ~KeyboardHookClient() = default;

  // One key event of the session: down or up, its Windows virtual-key code (0 for a key that
  // has none) and the modifiers held. Answers whether to swallow it, where the system asks per
  // event (Windows); elsewhere the answer is ignored and `swallowed_keys` decides ahead.
  virtual bool on_key_event(bool key_down, std::uint32_t vk, KeyModifiers held) = 0;

  // The keys to swallow where they must be claimed before they are pressed (X11 grabs).
  // Read when the hook starts and after each `refresh`.
  virtual std::vector<SwallowedKey> swallowed_keys() = 0;
};

// A system-wide keyboard hook: sees every key press of the session, whichever application has
// the focus, and keeps the keys its client asks for from that application.
class KeyboardHook {
 public:
  virtual ~KeyboardHook() = default;

  // Body of the hook's own thread: installs the hook and handles key events until `stop`.
  // Answers false at once when the hook cannot be installed.
  virtual bool run() = 0;

  // What `swallowed_keys` answers has changed. Any thread; never waits.
  virtual void refresh() = 0;

  // Makes `run` return. Any thread. (The program's hook lives as long as the process.)
  virtual void stop() = 0;
};

// The session's hook: X11 (key grabs and XInput2 raw key events) here, the low-level keyboard
// hook on Windows. `client` must outlive it.
std::unique_ptr<KeyboardHook> make_system_keyboard_hook(KeyboardHookClient& client);

}  // namespace qm::platform
