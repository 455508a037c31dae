/*
 * Writes bytes to a file that must not exist yet, and removes that file again when writing fails.
 */
#include "platform/new_file.hpp"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace qm::platform {

namespace {

// The C library's reason for the stream's last failure.
std::string failure_text() {
  return std::generic_category().message(errno != 0 ? errno : EIO);
}

}  // namespace

std::expected<void, std::string> write_new_file(const std::filesystem::path& file,
                                                std::string_view bytes) {
  // Cleared so that failure_text cannot report an older error.
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::out | std::ios::noreplace);
  if (!out) return std::unexpected(failure_text());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so a full disk may show only here.
  out.close();
  if (!out) {
    // Taken before the removal, which can change errno.
    const std::string text = failure_text();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return std::unexpected(text);
  }
  return {};
}

}  // namespace qm::platform
