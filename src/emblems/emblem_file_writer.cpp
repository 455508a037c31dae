#include "emblems/emblem_file_writer.hpp"

#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

namespace qm::emblems {

namespace {

std::filesystem::path temporary_beside(const std::filesystem::path& target) {
  std::random_device random;
  const auto tag = std::to_string(random()) + std::to_string(random());
  return target.parent_path() / ("." + target.filename().string() + "." + tag + ".part");
}

// The C library's reason for the stream's last failure.
std::string failure_text() {
  return std::generic_category().message(errno != 0 ? errno : EIO);
}

}  // namespace

std::expected<void, std::string> write_file_atomically(const std::filesystem::path& target,
                                                       std::string_view bytes) {
  const auto temporary = temporary_beside(target);
  std::error_code ignored;
  {
    errno = 0;
    // noreplace: never write through a name that someone else created meanwhile.
    std::ofstream out(temporary, std::ios::binary | std::ios::out | std::ios::noreplace);
    if (!out) return std::unexpected(failure_text());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      const std::string text = failure_text();
      std::filesystem::remove(temporary, ignored);
      return std::unexpected(text);
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::filesystem::remove(temporary, ignored);
    return std::unexpected(error.message());
  }
  return {};
}

}  // namespace qm::emblems
