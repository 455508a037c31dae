// The keyboard hook on X11. X has no hook that may decide per key press whether the focused
// application gets it, so the two halves of a hook are done apart, on a connection of its own:
//  - keys to swallow are claimed ahead with passive key grabs on the root window (one per
//    Caps Lock / Num Lock combination, since a grab wants the exact modifier state), redone
//    whenever the client's list changes;
//  - every key press is observed, without taking it from anyone, through XInput2 raw key
//    events (2.1 and later deliver them even while some client grabs the keyboard), and the
//    modifiers held are tracked from the same events.
// A grabbed press reaches us twice, as a raw event and as the grab's own event with the same
// server time; it is handed to the client once. Repeats of a held grabbed key may come only as
// grab events, so those count too. Xlib is not used: its error handler is one per process and
// belongs to GDK, while XCB hands this connection's errors back to it (they are ignored: a key
// that another client holds grabbed is still observed, only not swallowed).
#include "platform/keyboard_hook.hpp"
#include "platform/linux/x11_key_codes.hpp"

#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace qm::platform {
namespace {

constexpr int kKeycodes = 256;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// What the server's keyboard mapping says about each key code.
struct KeyMap {
  std::array<std::uint32_t, kKeycodes> vk{};          // virtual-key code, 0 for none
  std::array<KeyModifiers, kKeycodes> modifier_of{};  // the modifier a key holds down
  std::uint16_t alt_mask = 0, win_mask = 0, num_lock_mask = 0;
};

class X11KeyboardHook final : public KeyboardHook {
 public:
  explicit X11KeyboardHook(KeyboardHookClient& client)
      : client_(client), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~X11KeyboardHook() override {
    if (wake_ >= 0) ::close(wake_);
  }

  bool run() override;
  void refresh() override { wake(); }
  void stop() override {
    stopping_.store(true);
    wake();
  }

 private:
  void wake() {
    const std::uint64_t one = 1;
    if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
  }

  bool connect();
  void load_key_map();
  void load_pressed_keys();
  void update_grabs(bool force);
  void grab_with_any_modifiers(xcb_keycode_t code);
  void handle(const xcb_generic_event_t* event);
  void key_pressed(xcb_timestamp_t time, std::uint32_t keycode);
  KeyModifiers held() const;

  KeyboardHookClient& client_;
  int wake_ = -1;
  std::atomic<bool> stopping_{false};

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  std::uint8_t xinput_opcode_ = 0;
  KeyMap keys_;
  std::bitset<kKeycodes> pressed_;
  std::vector<SwallowedKey> grabbed_;
  // The last press handed on, to drop the second report of the same press.
  xcb_timestamp_t last_time_ = 0;
  std::uint32_t last_keycode_ = 0;
};

bool X11KeyboardHook::connect() {
  int screen_number = 0;
  connection_ = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(connection_)) return false;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) return false;
  root_ = screens.data->root;

  const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(connection_, &xcb_input_id);
  if (xinput == nullptr || !xinput->present) return false;
  xinput_opcode_ = xinput->major_opcode;
  XcbReply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
      connection_, xcb_input_xi_query_version(connection_, 2, 2), nullptr));
  if (!version || version->major_version < 2) return false;

  struct {
    xcb_input_event_mask_t head;
    std::uint32_t bits;
  } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
         XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
  XcbReply<xcb_generic_error_t> error(xcb_request_check(
      connection_, xcb_input_xi_select_events_checked(connection_, root_, 1, &mask.head)));
  return !error;
}

void X11KeyboardHook::load_key_map() {
  keys_ = {};
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const int first = setup->min_keycode;
  const int count = setup->max_keycode - setup->min_keycode + 1;
  XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
      connection_, xcb_get_keyboard_mapping(connection_, xcb_keycode_t(first), std::uint8_t(count)),
      nullptr));
  std::array<std::uint32_t, kKeycodes> first_keysym{};
  if (mapping) {
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int per_key = mapping->keysyms_per_keycode;
    for (int i = 0; i < count && first + i < kKeycodes; ++i) {
      const std::span<const std::uint32_t> row(syms + i * per_key, std::size_t(per_key));
      const std::size_t key = std::size_t(first) + std::size_t(i);
      keys_.vk[key] = virtual_key_of_key(row);
      if (per_key > 0) first_keysym[key] = row[0];
    }
  }

  XcbReply<xcb_get_modifier_mapping_reply_t> modifiers(
      xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr));
  if (!modifiers) return;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
  const int per_modifier = modifiers->keycodes_per_modifier;
  // Shift, Lock and Control have fixed places; which of Mod1-Mod5 is Alt, Super or Num Lock is
  // told by the keys mapped to it.
  for (int index = 0; index < 8; ++index) {
    const std::uint16_t bit = std::uint16_t(1u << index);
    for (int k = 0; k < per_modifier; ++k) {
      const xcb_keycode_t code = codes[index * per_modifier + k];
      if (code == 0) continue;
      const std::uint32_t sym = first_keysym[code];
      KeyModifiers& of = keys_.modifier_of[code];
      if (index == 0) {
        of.shift = true;
      } else if (index == 2) {
        of.ctrl = true;
      } else if (index >= 3) {
        if (sym == XK_Alt_L || sym == XK_Alt_R || sym == XK_Meta_L || sym == XK_Meta_R) {
          keys_.alt_mask = keys_.alt_mask ? keys_.alt_mask : bit;
        } else if (sym == XK_Super_L || sym == XK_Super_R) {
          keys_.win_mask = keys_.win_mask ? keys_.win_mask : bit;
        } else if (sym == XK_Num_Lock) {
          keys_.num_lock_mask = bit;
        }
      }
    }
  }
  for (int index = 3; index < 8; ++index) {
    const std::uint16_t bit = std::uint16_t(1u << index);
    for (int k = 0; k < per_modifier; ++k) {
      const xcb_keycode_t code = codes[index * per_modifier + k];
      if (code == 0) continue;
      if (bit == keys_.alt_mask) keys_.modifier_of[code].alt = true;
      if (bit == keys_.win_mask) keys_.modifier_of[code].win = true;
    }
  }
}

void X11KeyboardHook::load_pressed_keys() {
  pressed_.reset();
  XcbReply<xcb_query_keymap_reply_t> keymap(
      xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr));
  if (!keymap) return;
  for (int code = 0; code < kKeycodes; ++code) {
    pressed_[std::size_t(code)] = (keymap->keys[code / 8] >> (code % 8)) & 1;
  }
}

KeyModifiers X11KeyboardHook::held() const {
  KeyModifiers held;
  for (int code = 0; code < kKeycodes; ++code) {
    if (!pressed_[std::size_t(code)]) continue;
    const KeyModifiers& of = keys_.modifier_of[std::size_t(code)];
    held.ctrl = held.ctrl || of.ctrl;
    held.shift = held.shift || of.shift;
    held.alt = held.alt || of.alt;
    held.win = held.win || of.win;
  }
  return held;
}

void X11KeyboardHook::update_grabs(bool force) {
  std::vector<SwallowedKey> wanted = client_.swallowed_keys();
  if (!force && wanted == grabbed_) return;
  // Ungrabbing a key drops every grab of ours on it, so the set is laid anew each time.
  xcb_ungrab_key(connection_, XCB_GRAB_ANY, root_, XCB_MOD_MASK_ANY);
  for (const SwallowedKey& key : wanted) {
    if (key.vk == 0) continue;
    std::vector<std::uint16_t> masks;
    if (!key.any_modifiers) {
      if ((key.modifiers.alt && keys_.alt_mask == 0) ||
          (key.modifiers.win && keys_.win_mask == 0)) {
        continue;  // this keyboard cannot hold that modifier
      }
      const std::uint16_t base = std::uint16_t((key.modifiers.ctrl ? XCB_MOD_MASK_CONTROL : 0) |
                                               (key.modifiers.shift ? XCB_MOD_MASK_SHIFT : 0) |
                                               (key.modifiers.alt ? keys_.alt_mask : 0) |
                                               (key.modifiers.win ? keys_.win_mask : 0));
      for (const std::uint16_t locks :
           {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), keys_.num_lock_mask,
            std::uint16_t(XCB_MOD_MASK_LOCK | keys_.num_lock_mask)}) {
        const std::uint16_t mask = base | locks;
        if (std::find(masks.begin(), masks.end(), mask) == masks.end()) masks.push_back(mask);
      }
    }
    for (int code = 0; code < kKeycodes; ++code) {
      if (keys_.vk[std::size_t(code)] != key.vk) continue;
      if (key.any_modifiers) {
        grab_with_any_modifiers(xcb_keycode_t(code));
        continue;
      }
      for (const std::uint16_t mask : masks) {
        xcb_grab_key(connection_, 0, root_, mask, xcb_keycode_t(code), XCB_GRAB_MODE_ASYNC,
                     XCB_GRAB_MODE_ASYNC);
      }
    }
  }
  xcb_flush(connection_);
  grabbed_ = std::move(wanted);
}

void X11KeyboardHook::grab_with_any_modifiers(xcb_keycode_t code) {
  XcbReply<xcb_generic_error_t> refused(xcb_request_check(
      connection_, xcb_grab_key_checked(connection_, 0, root_, XCB_MOD_MASK_ANY, code,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
  if (!refused) return;
  // One combination held by another client (a desktop's own Alt+Escape, say) refuses the
  // whole request: every other combination is taken one by one.
  for (std::uint16_t mask = 0; mask < 0x100; ++mask) {
    xcb_grab_key(connection_, 0, root_, mask, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  }
}

void X11KeyboardHook::key_pressed(xcb_timestamp_t time, std::uint32_t keycode) {
  if (keycode >= kKeycodes) return;
  if (time == last_time_ && keycode == last_keycode_) return;
  last_time_ = time;
  last_keycode_ = keycode;
  client_.on_key_event(true, keys_.vk[keycode], held());
}

void X11KeyboardHook::handle(const xcb_generic_event_t* event) {
  switch (event->response_type & 0x7f) {
    case XCB_GE_GENERIC: {
      const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
      if (generic->extension != xinput_opcode_) return;
      const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
      if (raw->detail >= kKeycodes) return;
      if (generic->event_type == XCB_INPUT_RAW_KEY_PRESS) {
        pressed_[raw->detail] = true;
        key_pressed(raw->time, raw->detail);
      } else if (generic->event_type == XCB_INPUT_RAW_KEY_RELEASE) {
        pressed_[raw->detail] = false;
        if (raw->detail == last_keycode_) last_keycode_ = 0;
        client_.on_key_event(false, keys_.vk[raw->detail], held());
      }
      return;
    }
    case XCB_KEY_PRESS: {  // a press our grab took
      const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
      key_pressed(press->time, press->detail);
      return;
    }
    case XCB_MAPPING_NOTIFY: {
      const auto* notify = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
      if (notify->request == XCB_MAPPING_POINTER) return;
      load_key_map();
      update_grabs(true);
      return;
    }
    default:
      return;  // errors of our own requests, the grab's releases
  }
}

bool X11KeyboardHook::run() {
  if (wake_ < 0 || !connect()) {
    if (connection_ != nullptr) xcb_disconnect(connection_);
    connection_ = nullptr;
    return false;
  }
  load_key_map();
  load_pressed_keys();
  update_grabs(true);

  while (!stopping_.load()) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      handle(event);
      std::free(event);
    }
    if (xcb_connection_has_error(connection_)) break;  // the display went away
    xcb_flush(connection_);
    pollfd fds[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wake_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      (void)!::read(wake_, &count, sizeof count);
      if (!stopping_.load()) update_grabs(false);
    }
  }
  if (!xcb_connection_has_error(connection_)) {
    xcb_ungrab_key(connection_, XCB_GRAB_ANY, root_, XCB_MOD_MASK_ANY);
    xcb_flush(connection_);
  }
  xcb_disconnect(connection_);
  connection_ = nullptr;
  return true;
}

}  // namespace

std::unique_ptr<KeyboardHook> make_system_keyboard_hook(KeyboardHookClient& client) {
  return std::make_unique<X11KeyboardHook>(client);
}

}  // namespace qm::platform
