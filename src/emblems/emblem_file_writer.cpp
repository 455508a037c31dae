/*
 * Replaces a file in one step: the bytes go to a freshly named sibling first, which is then
 * renamed over the target.
 */
#include "emblems/emblem_file_writer.hpp"

#include "platform/new_file.hpp"

#include <random>
#include <system_error>

namespace qm::emblems {

namespace {

std::filesystem::path temporary_beside(const std::filesystem::path& target) {
  std::random_device random;
  const auto tag = std::to_string(random()) + std::to_string(random());
  // Stays in the target's folder, so the rename does not cross file systems; emblem-gold.png
  // becomes .emblem-gold.png.<digits>.part.
  return target.parent_path() / ("." + target.filename().string() + "." + tag + ".part");
}

}  // namespace

std::expected<void, std::string> write_file_atomically(const std::filesystem::path& target,
                                                       std::string_view bytes) {
  const auto temporary = temporary_beside(target);
  // A new file only: never write through a name that someone else created meanwhile.
  if (auto written = platform::write_new_file(temporary, bytes); !written) return written;
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    // A failed removal is dropped, so the caller still gets the rename's error.
    std::filesystem::remove(temporary, ignored);
    return std::unexpected(error.message());
  }
  return {};
}

}  // namespace qm::emblems
