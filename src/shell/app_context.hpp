#pragma once

#include "shell/asset_source.hpp"
#include "shell/embedded_asset_table.hpp"
#include "shell/permission_list.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm::shell {

struct SemanticVersion {
  int major = 0;
  int minor = 0;
  int patch = 0;
  std::string text;
};

// One window of the configuration or one created at run time (the overlay).
struct WindowConfig {
  std::string label;
  std::string page;  // page path inside the embedded assets, "index.html"
  std::string title;
  int width = 800;  // logical pixels
  int height = 600;
  bool decorations = true;
  bool visible = true;
  bool resizable = true;
  bool focused = true;
  bool transparent = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool maximized = false;
};

// The application configuration: fixed when the program is built, read-only once made.
struct AppContext {
  std::string product_name;
  SemanticVersion version;
  std::string identifier;
  std::vector<WindowConfig> windows;  // created when the event loop is ready
  std::shared_ptr<const AssetSource> assets;
  PermissionList permissions;
};

// Fills the context from the built-in configuration data. Throws when a built-in value does not
// convert (the version, a window pattern): that is a broken build, and start-up treats it as fatal.
AppContext build_app_context(EmbeddedAssetTable table);

// The conversions it relies on, exposed for the tests of the built-in data.
std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text);
std::string_view builtin_identity_json();
std::string_view builtin_permissions_json();

}  // namespace qm::shell
