#pragma once

// Builds record bodies for the tests: an object with one member per line (so an error's line
// names its member), edited per case from a realistic base.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::models::fixtures {

class ObjectText {
 public:
  ObjectText(std::initializer_list<std::pair<std::string, std::string>> members)
      : members_(members) {}

  // Replaces the member's value in place, or appends the member when it is not there.
  ObjectText& set(std::string_view key, std::string raw);
  ObjectText& erase(std::string_view key);
  // Appends even when the key is already there.
  ObjectText& append(std::string key, std::string raw);
  ObjectText& rename(std::string_view key, std::string new_key);

  // "{\n" + one `"key": value` per line + "\n}".
  std::string text() const;
  // The first `count` values, in member order, as a JSON array with one value per line.
  std::string values_array(std::size_t count) const;
  std::size_t size() const { return members_.size(); }

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

}  // namespace qm::models::fixtures
