/*
 * Checks what the shell is configured with and what passes between a page and the program. The
 * built-in context supplies names, version, window settings and assets, parse_bridge_request turns
 * a page's JSON into a call, and reply_envelope wraps the result for the way back. The last test
 * pins the content security policy the pages run under.
 */
#include "app/identity.hpp"
#include "shell/app_context.hpp"
#include "shell/bridge_protocol.hpp"
#include "shell/content_security_policy.hpp"
#include "test_assets.hpp"

#include <gtest/gtest.h>

namespace qm::shell {
namespace {

TEST(AppContext, HoldsTheBuiltInConfiguration) {
  test::OwnedAssetTable owned(test::Files{{"/index.html", "main page"}});
  const AppContext context = build_app_context(owned.table());
  EXPECT_EQ(context.product_name, app::kProductName);
  EXPECT_EQ(context.identifier, app::kAppIdentifier);
  EXPECT_EQ(context.version.text, "0.1.3");
  EXPECT_EQ((std::array{context.version.major, context.version.minor, context.version.patch}),
            (std::array{0, 1, 3}));
  // Asserted rather than expected, because front() on an empty list is undefined.
  ASSERT_EQ(context.windows.size(), 1u);  // the overlay is created at run time, not configured
  const WindowConfig& main = context.windows.front();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.page, "index.html");
  EXPECT_EQ(main.width, 1920);
  EXPECT_EQ(main.height, 1080);
  EXPECT_FALSE(main.decorations);
  EXPECT_TRUE(main.visible);
  EXPECT_TRUE(main.resizable);
  EXPECT_FALSE(main.maximized);
  EXPECT_FALSE(main.transparent);
  EXPECT_EQ(context.assets->get("/index.html"), "main page");
}

// Exactly three dot-separated numbers are accepted. A leading zero as in 01.1.3, an empty part, or
// anything after the third number is refused.
TEST(SemanticVersion, ParsesOnlyThreeNumbers) {
  EXPECT_TRUE(parse_semantic_version("0.1.3"));
  EXPECT_TRUE(parse_semantic_version("10.20.30"));
  for (const char* bad : {"", "0.1", "0.1.3.4", "a.b.c", "01.1.3", "0.1.", ".1.3", "0.1.3-"}) {
    EXPECT_FALSE(parse_semantic_version(bad)) << bad;
  }
}

// Arguments nested far deeper than any call has them must not take the stack with them: they
// are passed on (and later refused by the command's own reader) without recursion.
TEST(BridgeProtocol, DeeplyNestedArgumentsArePassedOnWithoutRecursion) {
  // The arguments are 4,000,000 characters long, half opening and half closing brackets. A parser
  // that used one stack frame for each level would run out of stack long before the middle.
  const std::size_t depth = 2'000'000;
  const std::string args = std::string(depth, '[') + std::string(depth, ']');
  auto call =
      parse_bridge_request(R"({"kind":"command","name":"get_dashboard","args":)" + args + "}");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->args_json.size(), args.size());
}

TEST(BridgeProtocol, ReadsCallsAndWrapsReplies) {
  auto call = parse_bridge_request(R"({"id":7,"kind":"command","name":"get_dashboard",
                                      "args":{"region":"la1","year":null}})");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->kind, BridgeRequest::Kind::command);
  EXPECT_EQ(call->name, "get_dashboard");
  EXPECT_EQ(call->args_json, R"({"region":"la1","year":null})");
  // Left-out arguments become an empty object, so a command reader receives an object in this case
  // too.
  EXPECT_EQ(parse_bridge_request(R"({"kind":"shell","name":"app:version"})")->args_json, "{}");

  for (const char* bad : {"", "[]", "null", R"({"kind":"command"})", R"({"kind":"x","name":"a"})",
                          R"({"kind":"shell","name":5})", "{"}) {
    EXPECT_FALSE(parse_bridge_request(bad)) << bad;
  }

  // The arguments travel as the page wrote them; a key given twice counts with its last value.
  auto spaced = parse_bridge_request(
      R"({"name":"x","kind":"shell","args": { "b" : [1, 2.50] , "a":"é\u0041" } ,"kind":"command"})");
  ASSERT_TRUE(spaced);
  EXPECT_EQ(spaced->kind, BridgeRequest::Kind::command);
  EXPECT_EQ(spaced->args_json, R"({ "b" : [1, 2.50] , "a":"é\u0041" })");
  EXPECT_EQ(parse_bridge_request(R"({"kind":"shell","name":"a","args":null})")->args_json, "{}");
  // Copying the arguments unparsed does not excuse bad syntax: a trailing comma inside them, text
  // after the closing brace and a trailing comma in the outer object each refuse the whole
  // request.
  for (const char* bad : {R"({"kind":"shell","name":"a","args":[1,}})",
                          R"({"kind":"shell","name":"a"} x)", R"({"kind":"shell","name":"a",})"}) {
    EXPECT_FALSE(parse_bridge_request(bad)) << bad;
  }

  // A success value is already JSON and goes into the envelope as it stands, whereas an error is
  // plain text that has to be quoted and escaped, as the quotation marks around x show.
  EXPECT_EQ(reply_envelope(std::string(R"({"a":[1]})")), R"({"ok":true,"value":{"a":[1]}})");
  EXPECT_EQ(reply_envelope(std::string("null")), R"({"ok":true,"value":null})");
  EXPECT_EQ(reply_envelope(std::unexpected(std::string("Región desconocida: \"x\""))),
            R"({"ok":false,"error":"Región desconocida: \"x\""})");
}

TEST(ContentSecurityPolicy, AllowsNoInlineScript) {
  const std::vector<std::string> hashes{"'sha256-AAAA'"};
  const std::string policy = content_security_policy(hashes);
  const auto scripts = policy.substr(policy.find("script-src"));
  const auto script_directive = scripts.substr(0, scripts.find(';'));
  // The directive is cut out up to its semicolon and compared whole, so any added source,
  // 'unsafe-inline' included, fails the test.
  EXPECT_EQ(script_directive, "script-src 'self' 'sha256-AAAA'");
  EXPECT_NE(policy.find("object-src 'none'"), std::string::npos);
  EXPECT_NE(policy.find("img-src 'self' data: blob: https: quillmere-file:"), std::string::npos);
}

}  // namespace
}  // namespace qm::shell
