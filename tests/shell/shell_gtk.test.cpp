/*
 * Drives real web pages through the shell and checks what they report: command answers, events,
 * storage, the script policy and the local file scheme. Each test opens a page, often with its
 * instructions in the address fragment, waits for the keys it will report and compares the values
 * in reports_. The checks run on the test's own thread, and pages make progress while a wait pumps
 * the main loop.
 */
#include "app/command_table.hpp"
#include "shell/local_file_path.hpp"
#include "shell/permission_list.hpp"
#include "shell/shell_operations.hpp"
#include "shell_fixture.hpp"

#include <fstream>
#include <sstream>
#include <thread>

namespace qm::shell::test {
namespace {

namespace fs = std::filesystem;

// Child processes of this test process whose name starts with `prefix`.
int children_named(const std::string& prefix) {
  int count = 0;
  // Linux lists children by the thread that started them, so the lists of all threads of this
  // process are added up.
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream children(task.path() / "children");
    for (std::string pid; children >> pid;) {
      std::ifstream comm("/proc/" + pid + "/comm");
      std::string name;
      // The kernel cuts this name to 15 characters, so a longer prefix would match nothing. A
      // child that has ended meanwhile gives an empty name and is not counted.
      std::getline(comm, name);
      count += name.starts_with(prefix) ? 1 : 0;
    }
  }
  return count;
}

TEST_F(ShellFixture, CommandsRoundTripAndFailuresArriveAsPlainText) {
  open("main", "roundtrip.html");
  ASSERT_TRUE(wait_for({"echo", "later", "fail", "unknown", "ill_typed", "missing_arg", "version",
                        "opener_scope", "main_world_handler", "unreadable"}));
  // A successful answer is the reply's JSON text after "ok:", which is why the quotes around the
  // string and the escaped ones inside it show up here.
  EXPECT_EQ(reports_["echo"], R"(ok:"hola ñ \"quoted\"")");
  EXPECT_EQ(reports_["later"], "ok:42");
  EXPECT_EQ(reports_["fail"], "rejected:string:Región desconocida: xx");
  EXPECT_EQ(reports_["unknown"],
            "rejected:string:" + app::CommandTable::not_found_text("no_such_command"));
  // The argument texts are the command table's own; only their form is checked here.
  EXPECT_TRUE(reports_["ill_typed"].starts_with("rejected:string:")) << reports_["ill_typed"];
  EXPECT_NE(reports_["ill_typed"].find("text"), std::string::npos) << reports_["ill_typed"];
  EXPECT_TRUE(reports_["missing_arg"].starts_with("rejected:string:")) << reports_["missing_arg"];
  // Different texts show that a missing argument is told apart from one of the wrong type.
  EXPECT_NE(reports_["missing_arg"], reports_["ill_typed"]);
  EXPECT_EQ(reports_["version"], "ok:\"0.1.3\"");
  EXPECT_EQ(reports_["opener_scope"],
            "rejected:string:" + opener_refusal_text("file:///etc/passwd"));
  // The page's own script world has no way to the native handler.
  EXPECT_EQ(reports_["main_world_handler"], "ok:\"undefined\"");
  EXPECT_NE(reports_["unreadable"].find("the call could not be read"), std::string::npos)
      << reports_["unreadable"];
}

TEST_F(ShellFixture, NestedDocumentsGetNoBridge) {
  open("main", "frame.html");
  ASSERT_TRUE(wait_for({"child"}));
  EXPECT_EQ(reports_["child"], "unanswered");
}

TEST_F(ShellFixture, EventsReachEveryListeningWindowHiddenOnesIncluded) {
  open("main", "events.html#main");
  open("overlay", "events.html#overlay", /*visible=*/false);
  // Both pages must be listening before the first emit, or a missing event could just mean that it
  // was sent too early.
  ASSERT_TRUE(wait_for({"subscribed:main", "subscribed:overlay"}));
  EXPECT_EQ(children_named("WebKitWebProces"), 1);  // both windows share one web process

  // Emitted from a worker thread, as the game-client watcher does.
  std::thread([&] {
    shell_->emit("test:ping", R"({"phase":"ChampSelect","n":1})");
    shell_->emit("test:gone", "true");
    shell_->emit("test:ping", "null");
  }).join();
  ASSERT_TRUE(wait_for({"ping:main", "ping:overlay"}));
  // wait_for is satisfied by the first ping, while the page joins later payloads to the same value
  // with '|'. This waits for the second one: the value grows from {"phase":"ChampSelect","n":1} to
  // the same text followed by |null. The result is not checked, because the comparisons below fail
  // if the time ran out.
  gtk::pump_until(
      [&] {
        return reports_["ping:main"].find('|') != std::string::npos &&
               reports_["ping:overlay"].find('|') != std::string::npos;
      },
      qm::testing_support::scaled(std::chrono::seconds(10)));
  // Gives a surplus ping or an unwanted "gone" event time to arrive; without it the checks for
  // absence could pass merely by being early.
  settle(std::chrono::milliseconds(300));
  EXPECT_EQ(reports_["ping:main"], R"({"phase":"ChampSelect","n":1}|null)");
  EXPECT_EQ(reports_["ping:overlay"], R"({"phase":"ChampSelect","n":1}|null)");
  EXPECT_FALSE(reports_.contains("gone:main"));  // unsubscribed before the emit
  EXPECT_FALSE(reports_.contains("gone:overlay"));
}

TEST_F(ShellFixture, LocalStorageIsSharedAndSurvivesARestart) {
  open("main", "storage.html#write:k:v1");
  ASSERT_TRUE(wait_for({"write:k"}));
  // Opened only after the write was reported, so the read cannot overtake it.
  open("overlay", "storage.html#read:k");
  ASSERT_TRUE(wait_for({"read:k"}));
  EXPECT_EQ(reports_["read:k"], "v1");

  shell_.reset();  // ends the web processes of the first run
  // The first run left "read:k" here with the same value; if it stayed, the wait below would
  // return at once and the restart would go untested.
  reports_.clear();
  start_shell();
  open("main", "storage.html#read:k");
  ASSERT_TRUE(wait_for({"read:k"}));
  EXPECT_EQ(reports_["read:k"], "v1");
}

TEST_F(ShellFixture, ThePolicyBlocksInlineScripts) {
  open("main", "csp.html");
  ASSERT_TRUE(wait_for({"inline_script", "inline_handler"}));
  EXPECT_EQ(reports_["inline_script"], "blocked");
  EXPECT_EQ(reports_["inline_handler"], "blocked");
}

TEST_F(ShellFixture, TheLocalFileSchemeServesTheEmblemFolderOnly) {
  // Must be the folder that start_shell hands to the shell as its local file root.
  const fs::path folder = data_dir_ / "ranked-emblem";
  fs::create_directories(folder);
  // A 1x1 PNG, and the same picture outside the folder and behind a link out of it.
  const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
      0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
      0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
      0x9c, 0x63, 0x60, 0x60, 0x60, 0xf8, 0x0f, 0x00, 0x01, 0x04, 0x01, 0x00, 0x5f, 0xe5,
      0xc3, 0x4b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  for (const fs::path& path : {folder / "emblem-gold.png", data_dir_ / "outside.png"}) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  }
  // By its name this path lies inside the folder; only following the link shows that the file is
  // outside.
  fs::create_symlink(data_dir_ / "outside.png", folder / "link-out.png");
  // A picture that decodes, inside the folder, but far larger than any emblem.
  {
    std::ofstream big(folder / "emblem-big.png", std::ios::binary);
    big.write(reinterpret_cast<const char*>(png), sizeof png);
    // Adds 3 << 20 = 3145728 zero bytes after the end of the picture, so its size is the only
    // thing that differs from the emblem that loads.
    big << std::string(std::size_t{3} << 20, '\0');
  }

  const std::string root = folder.string();
  // Most entries are plain paths. The encoded_dots one is already an address, in which
  // %2F%2e%2e%2F stands for "/../", so it tests dots that appear only after decoding.
  const nlohmann::json targets{
      {"emblem", root + "/emblem-gold.png"},
      {"traversal", root + "/../outside.png"},
      {"encoded_dots", local_file_url("quillmere-file", root) + "%2F%2e%2e%2Foutside.png"},
      {"link_out", root + "/link-out.png"},
      {"outside", data_dir_.string() + "/outside.png"},
      {"folder", root},
      {"too_large", root + "/emblem-big.png"},
  };
  // The JSON is percent-encoded because its quotes and braces would not pass through an address
  // fragment unchanged.
  open("main", "emblem.html#" + percent_encoded(targets.dump()));
  ASSERT_TRUE(wait_for({"image:emblem", "image:traversal", "image:encoded_dots", "image:link_out",
                        "image:outside", "image:folder", "image:too_large"}));
  EXPECT_EQ(reports_["image:emblem"], "loaded 1x1");
  // The outside file has the same bytes as the emblem that loaded, so its failure comes from where
  // it lies and not from a bad picture.
  for (const char* refused :
       {"traversal", "encoded_dots", "link_out", "outside", "folder", "too_large"}) {
    EXPECT_EQ(reports_[std::string("image:") + refused], "failed") << refused;
  }
}

}  // namespace
}  // namespace qm::shell::test
