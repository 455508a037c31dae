#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qm::app {

// What command bodies and background tasks may ask of the running application. The shell
// implements it; tests use a recording implementation. Every method may be called from any thread.
class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // Sends a page event to every open window, hidden ones included. `payload_json` is JSON text.
  virtual void emit(std::string_view event, std::string payload_json) = 0;

  // Runs `fn` on the main thread later. Never waits; a post that cannot be delivered is dropped.
  virtual void post_to_main(std::function<void()> fn) = 0;
};

}  // namespace qm::app
