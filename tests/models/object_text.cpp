/*
 * Keeps an object's members as an ordered list of keys and raw value text, edits that list through
 * chainable calls, and joins it into an object or an array. Values go out exactly as given, with
 * no escaping or checking, and keys may repeat, so malformed and duplicate-key bodies can be built
 * too.
 */
#include "object_text.hpp"

#include <algorithm>

namespace qm::models::fixtures {

ObjectText& ObjectText::set(std::string_view key, std::string raw) {
  // Finds the first match only; later members with the same key keep their values.
  auto it = std::ranges::find(members_, key, &std::pair<std::string, std::string>::first);
  if (it == members_.end()) {
    members_.emplace_back(std::string(key), std::move(raw));
  } else {
    it->second = std::move(raw);
  }
  return *this;
}

ObjectText& ObjectText::erase(std::string_view key) {
  std::erase_if(members_, [&](const auto& m) { return m.first == key; });
  return *this;
}

ObjectText& ObjectText::append(std::string key, std::string raw) {
  members_.emplace_back(std::move(key), std::move(raw));
  return *this;
}

ObjectText& ObjectText::rename(std::string_view key, std::string new_key) {
  for (auto& m : members_) {
    // Copied rather than moved, since several members may match.
    if (m.first == key) m.first = new_key;
  }
  return *this;
}

std::string ObjectText::text() const {
  std::string out = "{\n";
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (i) out += ",\n";
    out += '"' + members_[i].first + "\": " + members_[i].second;
  }
  return out + "\n}";
}

std::string ObjectText::values_array(std::size_t count) const {
  std::string out = "[\n";
  for (std::size_t i = 0; i < count && i < members_.size(); ++i) {
    if (i) out += ",\n";
    out += members_[i].second;
  }
  return out + "\n]";
}

}  // namespace qm::models::fixtures
