/*
 * Sends log lines to a replaceable sink, or to the standard streams when none is set. One mutex is
 * held through the whole call, so lines do not interleave, and a sink must not log or replace
 * itself, as that would lock the mutex again.
 */
#include "app/log.hpp"

#include <cstdio>
#include <mutex>
#include <string>

namespace qm::app {

namespace {
std::mutex& sink_mutex() {
  static std::mutex m;
  return m;
}
std::function<void(LogStream, std::string_view)>& sink() {
  static std::function<void(LogStream, std::string_view)> s;
  return s;
}
}  // namespace

void log_line(LogStream stream, std::string_view line) {
  std::lock_guard lock(sink_mutex());
  if (sink()) {
    sink()(stream, line);
    return;
  }
  std::FILE* f = stream == LogStream::kOut ? stdout : stderr;
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}

void set_log_sink(std::function<void(LogStream, std::string_view)> s) {
  std::lock_guard lock(sink_mutex());
  sink() = std::move(s);
}

}  // namespace qm::app
