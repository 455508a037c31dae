/*
 * Reads the permission list from JSON and answers whether a window may call an operation. Parsing
 * turns the grant sets inside out, from windows and operations per set to a map from operation to
 * grants, so a check is a lookup by name followed by pattern matching on the window's label.
 * Denials win over grants, and an operation that is not listed is refused. Address scopes are kept
 * apart by area and follow the same deny-first order.
 */
#include "shell/permission_list.hpp"

#include <nlohmann/json.hpp>

namespace qm::shell {
namespace {

using Json = nlohmann::json;

std::expected<void, std::string> add_sets(
    const Json& sets,
    std::map<std::string, std::vector<PermissionList::Grant>, std::less<>>& into) {
  if (!sets.is_array()) return std::unexpected("grant sets must be a list");
  for (const Json& set : sets) {
    // The members are tested with contains first because indexing a const Json with a missing key
    // is undefined behaviour.
    if (!set.is_object() || !set.contains("windows") || !set.contains("operations") ||
        !set["windows"].is_array() || !set["operations"].is_array()) {
      return std::unexpected("a grant set needs `windows` and `operations` lists");
    }
    PermissionList::Grant grant;
    for (const Json& pattern : set["windows"]) {
      if (!pattern.is_string()) return std::unexpected("window patterns must be texts");
      auto compiled = GlobPattern::compile(pattern.get<std::string>());
      if (!compiled) return std::unexpected(compiled.error());
      grant.windows.push_back(std::move(*compiled));
    }
    for (const Json& operation : set["operations"]) {
      if (!operation.is_string()) return std::unexpected("operation names must be texts");
      // Each operation gets its own copy of the grant, and a name found in several sets collects
      // them all, so sets add up instead of replacing one another.
      into[operation.get<std::string>()].push_back(grant);
    }
  }
  return {};
}

bool grant_matches(const std::vector<PermissionList::Grant>& grants, std::string_view label) {
  for (const auto& grant : grants) {
    for (const auto& pattern : grant.windows) {
      if (pattern.matches(label)) return true;
    }
  }
  return false;
}

}  // namespace

bool UrlScope::permits(std::string_view url) const {
  // Deny patterns come first, so an address on both lists is refused; two empty lists refuse every
  // address.
  for (const auto& pattern : deny) {
    if (glob_matches(pattern, url)) return false;
  }
  for (const auto& pattern : allow) {
    if (glob_matches(pattern, url)) return true;
  }
  return false;
}

std::expected<PermissionList, std::string> PermissionList::parse(std::string_view json_text) {
  // Parsing without exceptions yields a discarded value on malformed text, which the next test
  // catches.
  const Json data = Json::parse(json_text, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    return std::unexpected("the permission list is not a JSON object");
  }
  PermissionList list;
  // A missing member counts as an empty list, while one present with another type, null included,
  // fails the whole parse.
  if (auto added = add_sets(data.value("granted", Json::array()), list.granted_); !added) {
    return std::unexpected(added.error());
  }
  if (auto added = add_sets(data.value("denied", Json::array()), list.denied_); !added) {
    return std::unexpected(added.error());
  }
  const Json scopes = data.value("area_scopes", Json::object());
  if (!scopes.is_object()) return std::unexpected("area scopes must be an object");
  for (const auto& [area, scope] : scopes.items()) {
    UrlScope parsed;
    for (const char* member : {"allow", "deny"}) {
      const Json entries = scope.value(member, Json::array());
      if (!entries.is_array()) return std::unexpected("scope lists must be lists");
      for (const Json& entry : entries) {
        if (!entry.is_object() || !entry.contains("url") || !entry["url"].is_string()) {
          return std::unexpected("scope entries need a `url` text");
        }
        (std::string_view(member) == "allow" ? parsed.allow : parsed.deny)
            .push_back(entry["url"].get<std::string>());
      }
    }
    list.scopes_[area] = std::move(parsed);
  }
  const Json check = data.value("check_program_commands", Json(false));
  if (!check.is_boolean()) return std::unexpected("check_program_commands must be a boolean");
  list.check_program_commands_ = check.get<bool>();
  return list;
}

std::expected<void, std::string> PermissionList::check(std::string_view operation,
                                                       std::string_view window_label) const {
  // A matching denial ends the check before the grants are read, with the same text as a missing
  // grant, so the reply does not tell them apart.
  if (auto denied = denied_.find(operation);
      denied != denied_.end() && grant_matches(denied->second, window_label)) {
    return std::unexpected(refusal_text(operation, window_label));
  }
  auto granted = granted_.find(operation);
  if (granted == granted_.end() || !grant_matches(granted->second, window_label)) {
    return std::unexpected(refusal_text(operation, window_label));
  }
  return {};
}

const UrlScope* PermissionList::area_scope(std::string_view area) const {
  auto found = scopes_.find(area);
  // Null means the area has no scope; otherwise the pointer goes into this list and is valid no
  // longer than it.
  return found == scopes_.end() ? nullptr : &found->second;
}

std::string refusal_text(std::string_view operation, std::string_view window_label) {
  return "operation `" + std::string(operation) + "` is not permitted for window `" +
         std::string(window_label) + "`";
}

}  // namespace qm::shell
