/*
 * Checks the small pieces that depend on the operating system: where application data lives, where
 * the running program is, running work on a thread with a chosen stack size, and whether the
 * machine offers a render node. The environment and the device folder are passed in, so those
 * tests need no change to the real system.
 */
#include "platform/data_folder.hpp"
#include "platform/linux/gpu_render_node.hpp"
#include "platform/linux/proc_executable_folder.hpp"
#include "platform/linux/xdg_data_folder.hpp"
#include "platform/stack_thread.hpp"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace qm::platform {
namespace {

using linux_impl::XdgDataFolder;

// The lookup copies the map, because it is called after this function's parameter is gone.
XdgDataFolder with_environment(std::map<std::string, std::string> variables) {
  return XdgDataFolder([variables](const char* name) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  });
}

TEST(DataFolder, FollowsTheXdgRules) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;  // empty: "unknown path"
  };
  // An absolute XDG_DATA_HOME wins. An empty or relative one is ignored in favour of .local/share
  // under HOME, and with no absolute HOME either there is no answer.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ana"}}, "/data/org.example.app"},
      {{{"HOME", "/home/ana"}}, "/home/ana/.local/share/org.example.app"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ana"}}, "/home/ana/.local/share/org.example.app"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/ana"}},
       "/home/ana/.local/share/org.example.app"},
      {{{"HOME", "relative"}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    auto dir = resolve_app_data_dir(with_environment(c.environment), "org.example.app");
    if (c.expected.empty()) {
      ASSERT_FALSE(dir);
      EXPECT_EQ(dir.error(), "unknown path");
    } else {
      ASSERT_TRUE(dir) << c.expected;
      EXPECT_EQ(dir->string(), c.expected);
    }
  }
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningProgram) {
  auto folder = linux_impl::ProcExecutableFolder().path();
  ASSERT_TRUE(folder);
  // Looks for the test program itself, so this name has to follow the test target if that is
  // renamed.
  EXPECT_TRUE(std::filesystem::exists(*folder / "shell_core_tests"));
}

TEST(StackThread, RunsTheBodyOnAThreadWithTheRequestedStack) {
  std::size_t stack = 0;
  bool other_thread = false;
  const pthread_t caller = pthread_self();
  // The body writes to locals of this function by reference, so the call must not return before
  // the body has ended.
  auto ran = run_on_thread_with_stack(8 * 1024 * 1024, [&] {
    pthread_attr_t attributes;
    // Reads the attributes of the running thread, not the requested ones. The call may allocate,
    // so the attributes are destroyed afterwards.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    other_thread = !pthread_equal(caller, pthread_self());
  });
  ASSERT_TRUE(ran);
  EXPECT_TRUE(other_thread);
  // At least, not exactly, because the system may round the size up.
  EXPECT_GE(stack, 8u * 1024 * 1024);

  // A stack the system cannot give fails before anything runs.
  bool body_ran = false;
  // 2 to the power 62 bytes is 4 EiB, more than a process can map.
  auto refused = run_on_thread_with_stack(std::size_t(1) << 62, [&] { body_ran = true; });
  EXPECT_FALSE(refused);
  EXPECT_FALSE(body_ran);
}

TEST(GpuRenderNode, IsFoundOnlyAsARenderNode) {
  struct Case {
    const char* name;
    std::vector<std::string> entries;  // files made in the folder
    bool folder;                       // false: the folder does not exist
    bool expected;
  };
  const Case cases[] = {
      {"no folder (no DRM at all)", {}, false, false},
      {"empty folder", {}, true, false},
      {"display card only", {"card0", "by-path"}, true, false},
      {"render node", {"card0", "renderD128"}, true, true},
  };
  // The process id keeps test programs running at the same time out of each other's folder.
  const auto root =
      std::filesystem::temp_directory_path() / ("qm-dri-" + std::to_string(::getpid()));
  for (const auto& c : cases) {
    // Clears the previous case first, so its files cannot count and the case without a folder
    // really has none.
    std::filesystem::remove_all(root);
    if (c.folder) std::filesystem::create_directories(root);
    // These are empty ordinary files, so the answer has to come from the entry's name and not from
    // its being a device.
    for (const auto& entry : c.entries) std::ofstream(root / entry) << "";
    EXPECT_EQ(linux_impl::has_gpu_render_node(root), c.expected) << c.name;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace qm::platform
