#include "shell/app_context.hpp"
#include "shell/permission_list.hpp"
#include "shell/shell_operations.hpp"

#include <gtest/gtest.h>

namespace qm::shell {
namespace {

// Parses the built-in list afresh for each caller. If that JSON were invalid, value() would throw
// and fail the test that asked for it.
PermissionList builtin() {
  return PermissionList::parse(builtin_permissions_json()).value();
}

TEST(WindowPermissions, GrantsFollowTheConfiguredList) {
  const auto list = builtin();
  struct Case {
    const char* operation;
    const char* window;
    bool allowed;
  };
  const Case cases[] = {
      // What the title bar, settings and update flow call, from either window.
      {"window:is_maximized", "main", true},
      {"window:minimize", "overlay", true},
      {"window:toggle_maximize", "overlay", true},
      {"window:close", "overlay", true},
      {"window:start_dragging", "overlay", true},
      {"window:set_size", "overlay", true},
      {"window:internal_toggle_maximize", "main", true},
      {"event:listen", "overlay", true},
      {"event:unlisten", "main", true},
      {"app:version", "main", true},
      {"process:restart", "overlay", true},
      {"updater:download_and_install", "overlay", true},
      {"opener:open_url", "main", true},
      // Never granted, to either window.
      {"window:hide", "main", false},
      {"window:show", "overlay", false},
      {"window:set_title", "main", false},
      {"window:set_position", "main", false},
      {"window:set_always_on_top", "main", false},
      {"window:set_fullscreen", "overlay", false},
      {"window:create", "main", false},
      {"window:unmaximize", "main", false},
      {"process:exit", "main", false},
      {"opener:open_path", "main", false},
      {"dialog:message", "main", false},
      {"dialog:open", "overlay", false},
      {"global_shortcut:register", "main", false},
      {"webview:print", "main", false},
      // Labels match exactly: another window gets no shell operation at all.
      {"window:minimize", "settings", false},
      {"app:version", "mainx", false},
      {"app:version", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bool(list.check(c.operation, c.window)), c.allowed) << c.operation << " " << c.window;
  }
  EXPECT_FALSE(list.checks_program_commands());
  // The refusal is compared with the shared text function, so the wording can change in one place.
  EXPECT_EQ(list.check("window:hide", "main").error(), refusal_text("window:hide", "main"));
}

TEST(WindowPermissions, DenyWinsAndBadDataIsRefused) {
  // The grant covers labels that start with ma, and the denial names main alone. Closing is
  // therefore refused for main but allowed for mat, which shows that the denial wins only where it
  // matches.
  auto list = PermissionList::parse(R"({
    "granted": [{"windows": ["ma*"], "operations": ["window:minimize", "window:close"]}],
    "denied": [{"windows": ["main"], "operations": ["window:close"]}]
  })");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->check("window:minimize", "main"));
  EXPECT_TRUE(list->check("window:minimize", "mat"));
  EXPECT_FALSE(list->check("window:close", "main"));
  EXPECT_TRUE(list->check("window:close", "mat"));

  // Bad data fails the whole parse instead of being skipped, since a dropped deny entry would
  // quietly widen what is allowed. The cases cover a wrong outer type, a missing operations list,
  // a pattern with a bracket, a number as a label, a bare string as a scope entry and text in
  // place of a boolean.
  for (const char* bad :
       {"[]", "not json", R"({"granted": {}})", R"({"granted": [{"windows": ["main"]}]})",
        R"({"granted": [{"windows": ["[main"], "operations": ["x"]}]})",
        R"({"granted": [{"windows": [1], "operations": ["x"]}]})",
        R"({"area_scopes": {"opener": {"allow": ["https://*"]}}})",
        R"({"check_program_commands": "no"})"}) {
    EXPECT_FALSE(PermissionList::parse(bad)) << bad;
  }
}

TEST(OpenerScope, PassesOnlyTheFourSchemes) {
  const auto list = builtin();
  const UrlScope* scope = list.area_scope("opener");
  // Asserted because the pointer is dereferenced below and is null when the area has no scope.
  ASSERT_NE(scope, nullptr);
  // The scheme must match in full from the first character: httpx is not http, and a leading space
  // is enough to refuse an otherwise good address.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/a?b#c", true},
      {"http://127.0.0.1:8080/", true},
      {"mailto:someone@example.org", true},
      {"tel:+34600000000", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"quillmere://localhost/index.html", false},
      {"ftp://example.org", false},
      {"httpx://example.org", false},
      {"", false},
      {" https://example.org", false},
      {"data:text/html,hi", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(scope->permits(url), allowed) << url;
}

TEST(GlobPattern, MatchesWholeLabels) {
  // A star takes any run of characters, even none, and a question mark takes exactly one, so ma?n
  // does not match man. Matching a*b*c against aXbYbZc lets the first star take X and the second
  // YbZ; without the final c no split works.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"main", "main", true},     {"main", "mai", false},
      {"main", "mainx", false},   {"*", "", true},
      {"*", "overlay", true},     {"ma?n", "main", true},
      {"ma?n", "man", false},     {"*lay", "overlay", true},
      {"o*e*y", "overlay", true}, {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
  };
  for (const auto& [pattern, text, match] : cases) {
    EXPECT_EQ(glob_matches(pattern, text), match) << pattern << " " << text;
  }
  // Brackets are refused when the pattern is compiled, not treated as ordinary characters, so a
  // pattern written for a richer glob syntax cannot silently match something else.
  EXPECT_FALSE(GlobPattern::compile("[ab]"));
}

// Stands in for the engine so the checks in front of the operations can be watched.
struct RecordingEngine final : WindowControl, ShellHost {
  // Holds one entry for each recorded call, in order and with its arguments. The queries
  // is_maximized and app_version, along with unlisten and restart_process, leave no entry.
  std::vector<std::string> calls;
  bool is_maximized() const override { return true; }
  void minimize() override { calls.push_back("minimize"); }
  void maximize() override { calls.push_back("maximize"); }
  void toggle_maximize() override { calls.push_back("toggle"); }
  void close() override { calls.push_back("close"); }
  void start_dragging() override { calls.push_back("drag"); }
  void set_size(int w, int h) override {
    calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
  }
  std::string app_version() const override { return "0.1.3"; }
  void listen(std::string_view w, std::string_view e) override {
    calls.push_back("listen " + std::string(w) + " " + std::string(e));
  }
  void unlisten(std::string_view, std::string_view) override {}
  std::expected<void, std::string> open_with_system(std::string_view url) override {
    calls.push_back("open " + std::string(url));
    // An empty expected means success, which the operation answers with null.
    return {};
  }
  std::expected<void, std::string> restart_process() override { return {}; }
};

TEST(ShellOperations, RunOnlyAfterTheirChecks) {
  const auto list = builtin();
  RecordingEngine engine;
  // Runs one operation as a page in the given window would. The engine is passed twice because one
  // object fills both interfaces, so the calls of both land in a single list.
  auto run = [&](const char* name, const char* args, const char* window = "main") {
    return run_shell_operation(BridgeRequest{BridgeRequest::Kind::shell, name, args}, window, list,
                               engine, engine);
  };
  // Replies are JSON text, so the version comes back with its quotation marks and an operation
  // without a result answers null.
  EXPECT_EQ(run("app:version", "{}").value(), "\"0.1.3\"");
  EXPECT_EQ(run("window:is_maximized", "{}").value(), "true");
  EXPECT_EQ(run("window:set_size", R"({"width": 1280, "height": 720})").value(), "null");
  EXPECT_EQ(run("event:listen", R"({"event": "overlay:edit-mode"})", "overlay").value(), "null");
  EXPECT_EQ(run("opener:open_url", R"({"url": "https://example.org"})").value(), "null");

  // This window label is in no grant, so even an operation that the known windows may use is
  // refused.
  EXPECT_EQ(run("window:minimize", "{}", "intruder").error(),
            refusal_text("window:minimize", "intruder"));
  // The operation itself is granted here, and it is the URL scope that refuses, with its own text.
  EXPECT_EQ(run("opener:open_url", R"({"url": "file:///etc/passwd"})").error(),
            opener_refusal_text("file:///etc/passwd"));
  // Arguments of the wrong type or a negative size are errors, and the engine must not see them.
  EXPECT_FALSE(run("window:set_size", R"({"width": "wide", "height": 720})"));
  EXPECT_FALSE(run("window:set_size", R"({"width": -5, "height": 720})"));
  EXPECT_FALSE(run("event:listen", R"({"event": 3})"));
  // An operation the shell has no handler for answers with an error naming it, not with an empty
  // success.
  EXPECT_EQ(run("updater:check", "{}").error(),
            "the shell does not offer operation `updater:check`");

  // Comparing the whole list proves both sides: the three accepted calls arrived in order, and
  // none of the refused or malformed ones left a trace. The listener is recorded under overlay,
  // the window passed to run, because the arguments carry only the event name.
  EXPECT_EQ(engine.calls,
            (std::vector<std::string>{"size 1280x720", "listen overlay overlay:edit-mode",
                                      "open https://example.org"}));
}

}  // namespace
}  // namespace qm::shell
