/*
 * Builds the application context from two built-in JSON texts: one supplies names, version and
 * windows, the other the permission list. Version parsing reports failure as a value, and the
 * builder turns that, like a refused permission list, into an exception; missing or mistyped
 * required members throw from the JSON library itself. The asset table is moved in last and shared
 * as constant data.
 */
#include "shell/app_context.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

namespace qm::shell {
namespace {

// Gives -1 for an empty part, a leading zero as in "01", trailing text as in "1x" and a number too
// large for int. from_chars accepts a minus sign, so "-5" comes back as -5: callers must test for
// below zero, not for -1.
int parse_number(std::string_view part) {
  int value = -1;
  if (part.empty() || (part.size() > 1 && part.front() == '0')) return -1;
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error != std::errc() || end != part.data() + part.size()) return -1;
  return value;
}

// Only label and page are required; a member absent from the data keeps the default that
// WindowConfig gives it.
WindowConfig read_window(const nlohmann::json& data) {
  WindowConfig window;
  window.label = data.at("label").get<std::string>();
  window.page = data.at("page").get<std::string>();
  window.title = data.value("title", std::string());
  window.width = data.value("width", window.width);
  window.height = data.value("height", window.height);
  window.decorations = data.value("decorations", window.decorations);
  window.visible = data.value("visible", window.visible);
  window.resizable = data.value("resizable", window.resizable);
  window.focused = data.value("focused", window.focused);
  return window;
}

}  // namespace

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
  SemanticVersion version{.text = std::string(text)};
  int* parts[] = {&version.major, &version.minor, &version.patch};
  std::string_view rest = text;
  for (int i = 0; i < 3; ++i) {
    const auto dot = rest.find('.');
    const std::string_view part = i < 2 ? rest.substr(0, dot) : rest;
    const bool missing_dot = i < 2 && dot == std::string_view::npos;
    if (!missing_dot) *parts[i] = parse_number(part);
    if (missing_dot || *parts[i] < 0) {
      return std::unexpected("invalid version `" + std::string(text) + "`");
    }
    if (i < 2) rest.remove_prefix(dot + 1);
  }
  return version;
}

AppContext build_app_context(EmbeddedAssetTable table) {
  const auto identity = nlohmann::json::parse(builtin_identity_json());
  AppContext context;
  context.product_name = identity.at("product_name").get<std::string>();
  auto version = parse_semantic_version(identity.at("version").get<std::string>());
  if (!version) throw std::runtime_error(version.error());
  context.version = std::move(*version);
  context.identifier = identity.at("identifier").get<std::string>();
  for (const auto& window : identity.at("windows")) context.windows.push_back(read_window(window));

  auto permissions = PermissionList::parse(builtin_permissions_json());
  if (!permissions) throw std::runtime_error("window permissions: " + permissions.error());
  context.permissions = std::move(*permissions);

  context.assets = std::make_shared<const AssetSource>(std::move(table));
  return context;
}

}  // namespace qm::shell
