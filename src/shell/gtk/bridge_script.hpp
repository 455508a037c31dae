#pragma once

#include <string_view>

namespace qm::shell::gtk {

// The script world that holds the bridge: page scripts cannot reach its message handler.
inline constexpr const char* bridge_world = "quillmere";
inline constexpr const char* bridge_handler = "quillmere";

// Runs in the bridge world of our own top-level documents only. It relays the page's call
// events to the native handler and the replies and backend events back, and turns presses on
// drag-region elements into window operations.
std::string_view bridge_script();

}  // namespace qm::shell::gtk
