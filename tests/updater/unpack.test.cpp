// Unpacking the app folder: archives from GNU tar in each of its formats, and hand-made hostile
// ones.
#include "updater/unpack.hpp"
#include "updater/member_path.hpp"

#include "cli_tools.hpp"
#include "peers/test_support.hpp"
#include "tar_builder.hpp"

#include <gtest/gtest.h>

namespace qm::updater {
namespace {

namespace fs = std::filesystem;
using testing::TarItem;

TEST(MemberPath, KeepsNamesInsideTheFolder) {
  struct Case {
    const char* name;
    const char* path;  // nullptr: the folder itself
  };
  // Dots count only as a whole path component, so `a..b` and `c..` are ordinary names, while `.`
  // components, doubled slashes and a trailing slash disappear.
  const Case cases[] = {{"quillmere", "quillmere"},
                        {"./quillmere", "quillmere"},
                        {"./lib//x/./y.so", "lib/x/y.so"},
                        {"resources/", "resources"},
                        {"a..b/c..", "a..b/c.."},
                        {".", nullptr},
                        {"./", nullptr}};
  for (const auto& c : cases) {
    // The result has two layers: an error for a refused name, and inside a success an empty
    // optional when the name means the folder itself.
    const auto path = member_path(c.name);
    ASSERT_TRUE(path) << c.name << ": " << path.error();
    if (c.path == nullptr) {
      EXPECT_FALSE(*path) << c.name;
    } else {
      ASSERT_TRUE(*path) << c.name;
      EXPECT_EQ(**path, fs::path(c.path)) << c.name;
    }
  }
}

TEST(MemberPath, RefusesNamesReachingOut) {
  // `a/..` would resolve to the folder itself and is refused all the same, so `..` is not worked
  // out against the components before it.
  for (const char* name : {"", "/etc/passwd", "//x", "..", "../x", "a/../../x", "a/..", "./.."}) {
    EXPECT_FALSE(member_path(name)) << name;
  }
}

class Unpack : public ::testing::Test {
 protected:
  fs::path source() const { return dir_.path() / "source"; }
  fs::path archive() const { return dir_.path() / "app.tar.gz"; }
  fs::path destination() const { return dir_.path() / "out"; }

  void SetUp() override { fs::create_directories(destination()); }

  // Writes the items to the same archive path on each call, replacing the previous archive, and
  // returns the unpacker's verdict unchanged.
  std::expected<void, std::string> unpack_items(const std::vector<TarItem>& items) {
    testing::write_file(archive(), testing::gzip(testing::make_tar(items)));
    return unpack_app_archive(archive(), destination());
  }

  peers::testing::TempFolder dir_;
};

// Long names take a different road in each format: a GNU long-name member, a pax header, the
// ustar prefix field.
TEST_F(Unpack, ReadsEveryGnuTarFormat) {
  // Together with `resources/` and the slash between them, the path has at least 171 characters,
  // too many for the 100-byte name field, yet it can still be split at a slash to fit ustar's
  // prefix and name.
  const std::string long_dir(90, 'd');
  const std::string long_file(70, 'f');
  testing::write_file(source() / "quillmere", "#!/bin/sh\necho new\n");
  fs::permissions(source() / "quillmere", fs::perms(0755));
  testing::write_file(source() / "resources" / long_dir / long_file, "deep");
  testing::write_file(source() / "resources" / "empty.txt", "");
  testing::write_file(source() / "big.bin", std::string(3 << 20, 'b'));
  // Holds no files, so it can only reappear if the unpacker acts on folder members themselves and
  // not just on the parents of files.
  fs::create_directories(source() / "empty-folder");

  for (const char* format : {"gnu", "posix", "ustar"}) {
    SCOPED_TRACE(format);
    // Starts from an empty folder for each format; otherwise files left by the previous one could
    // satisfy the checks below.
    fs::remove_all(destination());
    fs::create_directories(destination());
    ASSERT_TRUE(testing::tar_folder(source(), archive(), format));
    const auto unpacked = unpack_app_archive(archive(), destination());
    ASSERT_TRUE(unpacked) << unpacked.error();
    EXPECT_EQ(testing::read_file(destination() / "quillmere"), "#!/bin/sh\necho new\n");
    EXPECT_EQ(fs::status(destination() / "quillmere").permissions() & fs::perms::all,
              fs::perms(0755));
    EXPECT_EQ(testing::read_file(destination() / "resources" / long_dir / long_file), "deep");
    EXPECT_TRUE(fs::is_regular_file(destination() / "resources" / "empty.txt"));
    EXPECT_EQ(fs::file_size(destination() / "big.bin"), std::uintmax_t{3} << 20);
    EXPECT_TRUE(fs::is_directory(destination() / "empty-folder"));
  }
}

TEST_F(Unpack, TrimsModesToPlainFilePermissions) {
  ASSERT_TRUE(unpack_items({{"setuid", '0', "x", "", 04777}, {"private", '0', "y", "", 0600}}));
  // Compared without a mask, so a surviving setuid bit would fail the test: 04777 must become
  // 0755. The next line shows that modes are also raised, from 0600 to 0644.
  EXPECT_EQ(fs::status(destination() / "setuid").permissions(), fs::perms(0755));
  EXPECT_EQ(fs::status(destination() / "private").permissions(), fs::perms(0644));
}

TEST_F(Unpack, RefusesHostileOrBrokenArchivesWritingNothingOutside) {
  struct Case {
    const char* label;
    std::vector<TarItem> items;
    // Only a part of the expected message, looked up with find, since the full text may carry
    // more, such as the member's name.
    std::string error;
  };
  const Case cases[] = {
      {"absolute", {{"/tmp/evil", '0', "x"}}, "has an absolute path"},
      {"dot-dot", {{"ok", '0', "x"}, {"../evil", '0', "x"}}, "leaves the app folder"},
      {"deep dot-dot", {{"a/b/../../../evil", '0', "x"}}, "leaves the app folder"},
      {"symlink out", {{"lib", '2', "", "/etc"}}, "is a link; an update holds only files"},
      {"symlink inside", {{"lib", '2', "", "other"}}, "is a link; an update holds only files"},
      {"hard link", {{"passwd", '1', "", "/etc/passwd"}}, "is a link; an update holds only files"},
      {"char device", {{"tty", '3'}}, "is a device or a pipe"},
      {"fifo", {{"pipe", '6'}}, "is a device or a pipe"},
      {"unknown type", {{"thing", 'Z'}}, "has the unsupported type `Z`"},
      {"folder over file", {{"x", '0', "1"}, {"x/", '5'}}, "is a folder where a file"},
      {"file over folder", {{"x/", '5'}, {"x", '0', "1"}}, "a folder has that name"},
      {"empty", {}, "the update archive is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(destination());
    fs::create_directories(destination());
    const auto result = unpack_items(c.items);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find(c.error), std::string::npos) << result.error();
    // The destination is `out` inside the temporary folder, so `../evil` would land here.
    // `a/b/../../../evil` goes down two levels and up three, and ends at the same place.
    EXPECT_FALSE(fs::exists(dir_.path() / "evil"));
    EXPECT_FALSE(fs::exists("/tmp/evil"));
  }
}

TEST_F(Unpack, RefusesDamagedData) {
  // The archive is 6656 bytes long: a 512-byte header, 5000 bytes of data, 120 of padding and 1024
  // of end marker. Cutting it at 2048 therefore keeps the whole header but only 1536 bytes of the
  // file.
  std::string tar = testing::make_tar({{"quillmere", '0', std::string(5000, 'x'), "", 0755}});
  struct Case {
    const char* label;
    std::string bytes;
    std::string error;
  };
  std::string bad_checksum = tar;
  // The name fills bytes 0 to 8, so byte 10 was zero and the header's sum grows by 81, the code of
  // `Q`, while the stored checksum stays as it was.
  bad_checksum[10] = 'Q';  // inside the name, after the checksum was computed
  const std::string packed = testing::gzip(tar);
  // The corrupt stream keeps the 10-byte gzip header, so it is still recognised as gzip. The 0xff
  // bytes after it announce a deflate block of the reserved type 3, which zlib rejects.
  const Case cases[] = {
      {"not gzip", tar, "the update is not a gzip-compressed tar archive"},
      {"damaged header", testing::gzip(bad_checksum), "the update archive has a damaged header"},
      {"gzip cut short", packed.substr(0, packed.size() / 2), "the update archive is truncated"},
      {"tar cut short", testing::gzip(tar.substr(0, 2048)), "the update archive is truncated"},
      {"corrupt stream", packed.substr(0, 10) + std::string(64, '\xff'),
       "the update archive is corrupt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    testing::write_file(archive(), c.bytes);
    const auto result = unpack_app_archive(archive(), destination());
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find(c.error), std::string::npos) << result.error();
  }
}

}  // namespace
}  // namespace qm::updater
