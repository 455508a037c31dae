// Writing an emblem file: a new file under a temporary name, then renamed into place.
#include "emblems/emblem_file_writer.hpp"
#include "platform/new_file.hpp"

#include "command_harness.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace qm::emblems {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line-end translation from changing the bytes, which matters because the sample
// holds both \r\n and a lone \n. A file that cannot be opened reads as an empty string.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t entries_in(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(EmblemFileWriter, WritesOrReplacesTheTargetAndLeavesNothingElse) {
  const struct {
    const char* name;
    const char* before;  // nullptr: no file there yet
  } cases[] = {{"new", nullptr}, {"replaced", "older bytes, longer than the new ones"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testing_support::TempDir dir;
    const fs::path target = dir.path() / "Rank_Gold.png";
    // The stream is a temporary, so the old bytes are flushed and the file is closed at the end of
    // this statement, before the writer replaces it.
    if (c.before != nullptr) std::ofstream(target, std::ios::binary) << c.before;
    // The explicit length keeps the embedded NUL: 8 bytes up to the last \n, the NUL and the 5 of
    // "bytes" make 14, where a plain C string would stop after 8.
    const std::string bytes("\x89PNG\r\n\x1a\n\0bytes", 14);
    const auto written = write_file_atomically(target, bytes);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(read_all(target), bytes);
    // A temporary file left beside the target would make this 2.
    EXPECT_EQ(entries_in(dir.path()), 1U);
  }
}

TEST(EmblemFileWriter, FailsWithTheSystemsTextWhenTheFolderIsMissing) {
  const testing_support::TempDir dir;
  const auto written = write_file_atomically(dir.path() / "missing" / "Rank_Gold.png", "bytes");
  ASSERT_FALSE(written);
  EXPECT_FALSE(written.error().empty());
  // Neither the missing folder nor a temporary file may appear in its parent.
  EXPECT_EQ(entries_in(dir.path()), 0U);
}

TEST(NewFile, IsMadeOnlyWhenTheNameIsFree) {
  const testing_support::TempDir dir;
  const fs::path file = dir.path() / "made.part";
  ASSERT_TRUE(platform::write_new_file(file, "first"));
  EXPECT_EQ(read_all(file), "first");

  // Someone else's file under that name is neither written through nor removed.
  const auto again = platform::write_new_file(file, "second");
  ASSERT_FALSE(again);
  EXPECT_FALSE(again.error().empty());
  EXPECT_EQ(read_all(file), "first");
}

}  // namespace
}  // namespace qm::emblems
