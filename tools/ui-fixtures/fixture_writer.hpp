#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qm::ui_fixtures {

// Writes the generated files under one folder. Paths are relative, '/'-separated and made of
// names the generator chose itself; anything that would leave the folder is refused.
class FixtureWriter {
 public:
  explicit FixtureWriter(std::filesystem::path root) : root_(std::move(root)) {}

  // Compact JSON (the big answers) or two-space indented (the small indexes), with a final
  // newline either way.
  std::expected<void, std::string> write(std::string_view relative,
                                         const nlohmann::ordered_json& value,
                                         bool indented = false) const;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// The first difference between the committed tree and a freshly generated one, in path order:
// the relative path and how it differs, or nothing when both hold the same files and bytes.
std::optional<std::string> first_difference(const std::filesystem::path& committed,
                                            const std::filesystem::path& generated);

// Replaces the contents of `target` with those of `source` (both folders).
std::expected<void, std::string> replace_tree(const std::filesystem::path& source,
                                              const std::filesystem::path& target);

}  // namespace qm::ui_fixtures
