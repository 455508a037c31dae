/*
 * Writes JSON fixtures below a root folder, compares two fixture trees byte by byte, and swaps one
 * tree for another. Writing checks the relative path before touching the disk, then creates
 * missing parent folders and overwrites the file. The comparison lists both trees in the same
 * sorted order and walks them side by side, so it can stop at the first mismatch.
 */
#include "fixture_writer.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace qm::ui_fixtures {
namespace fs = std::filesystem;

namespace {

bool stays_inside(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return false;
  const fs::path path(relative);
  // A trailing slash gives an empty last part, so "x/" is refused as well as "x/../y".
  return std::ranges::none_of(
      path, [](const fs::path& part) { return part == ".." || part == "." || part.empty(); });
}

std::vector<std::string> files_under(const fs::path& root) {
  std::vector<std::string> out;
  std::error_code error;
  if (!fs::is_directory(root, error)) return out;
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).generic_string());
  }
  // Directory iteration has no set order, and first_difference needs both lists sorted by the same
  // string comparison.
  std::ranges::sort(out);
  return out;
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::expected<void, std::string> FixtureWriter::write(std::string_view relative,
                                                      const nlohmann::ordered_json& value,
                                                      bool indented) const {
  if (!stays_inside(relative)) return std::unexpected("refused path " + std::string(relative));
  const fs::path path = root_ / fs::path(relative);
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return std::unexpected(path.parent_path().string() + ": " + error.message());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << value.dump(indented ? 2 : -1) << '\n';
  // Closing flushes the buffer, so a late write failure shows in the stream state tested next.
  out.close();
  if (!out) return std::unexpected("could not write " + path.string());
  return {};
}

std::optional<std::string> first_difference(const fs::path& committed, const fs::path& generated) {
  const auto kept = files_under(committed);
  const auto made = files_under(generated);
  auto k = kept.begin();
  auto m = made.begin();
  while (k != kept.end() || m != made.end()) {
    // The smaller name is missing from the other tree: with b.json kept and a.json made, a.json is
    // reported as new.
    if (m == made.end() || (k != kept.end() && *k < *m)) return *k + " is no longer produced";
    if (k == kept.end() || *m < *k) return *m + " is produced but not committed";
    if (read_all(committed / *k) != read_all(generated / *m)) return *k + " differs";
    ++k;
    ++m;
  }
  return std::nullopt;
}

std::expected<void, std::string> replace_tree(const fs::path& source, const fs::path& target) {
  std::error_code error;
  // Copying merges into an existing folder, so stale files would survive without this; a missing
  // target is no error.
  fs::remove_all(target, error);
  if (error) return std::unexpected(target.string() + ": " + error.message());
  fs::create_directories(target.parent_path(), error);
  fs::copy(source, target, fs::copy_options::recursive, error);
  if (error) return std::unexpected(target.string() + ": " + error.message());
  return {};
}

}  // namespace qm::ui_fixtures
