#pragma once

#include "shell/glob_pattern.hpp"

#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qm::shell {

// An allow/deny list of address patterns consulted by one area (the link opener's).
struct UrlScope {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
  // An address passes when an allow pattern matches it whole and no deny pattern does.
  bool permits(std::string_view url) const;
};

// Which shell operations ("window:minimize") each window may call. Program commands are not in
// it: the command table alone decides those. Built once from the configuration's data.
class PermissionList {
 public:
  struct Grant {
    std::vector<GlobPattern> windows;
  };

  // Fails when the data is not the expected shape or a window pattern does not compile.
  static std::expected<PermissionList, std::string> parse(std::string_view json_text);

  // Refused with the shell's text naming the operation and the window.
  std::expected<void, std::string> check(std::string_view operation,
                                         std::string_view window_label) const;

  const UrlScope* area_scope(std::string_view area) const;
  bool checks_program_commands() const { return check_program_commands_; }
  std::size_t granted_operation_count() const { return granted_.size(); }

 private:
  std::map<std::string, std::vector<Grant>, std::less<>> granted_;
  std::map<std::string, std::vector<Grant>, std::less<>> denied_;
  std::map<std::string, UrlScope, std::less<>> scopes_;
  bool check_program_commands_ = false;
};

std::string refusal_text(std::string_view operation, std::string_view window_label);

}  // namespace qm::shell
