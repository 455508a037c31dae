#pragma once

#include <functional>
#include <string_view>

namespace qm::app {

// One line per message. The emblem download's progress line is the only one for the standard
// output; everything else goes to the error stream.
enum class LogStream { kOut, kErr };

void log_line(LogStream stream, std::string_view line);
inline void log_error(std::string_view line) {
  log_line(LogStream::kErr, line);
}

// Replaces where lines go (tests record them); an empty function restores the standard streams.
void set_log_sink(std::function<void(LogStream, std::string_view)> sink);

}  // namespace qm::app
