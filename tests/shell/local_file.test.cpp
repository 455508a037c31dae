/*
 * Checks which files a page may load through the local file scheme. A page turns an absolute path
 * into an address with local_file_url, and resolve_local_file decodes the address path and returns
 * a file only if it truly lies inside the given folder. The fixture builds a real folder tree with
 * links and outside files, because links can only be judged on disk.
 */
#include "shell/local_file_path.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace qm::shell {
namespace {

namespace fs = std::filesystem;

class LocalFileScheme : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/qm-local-file-XXXXXX";
    base_ = mkdtemp(pattern);
    root_ = base_ / "ranked-emblem";
    fs::create_directories(root_ / "sub");
    write(root_ / "emblem-gold.png", "png");
    write(root_ / "sub" / "inner.png", "png");
    write(base_ / "secret.txt", "secret");
    // This folder's name begins with the served folder's name, so a check that compared path text
    // without a separator would let it through.
    write(base_ / "ranked-emblem-other" / "x.png", "other");
    // The two file links differ only in where they lead, so the answer has to depend on the
    // resolved target. The folder link leads back to the parent, which holds the secret file.
    fs::create_symlink(base_ / "secret.txt", root_ / "link-out.png");
    fs::create_symlink(root_ / "emblem-gold.png", root_ / "link-in.png");
    fs::create_directory_symlink(base_, root_ / "dir-link");
  }
  // remove_all deletes links without following them, so the link back to the base folder causes no
  // loop.
  void TearDown() override { fs::remove_all(base_); }

  static void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // The address path a page derives from an absolute path, as the bridge converts it.
  std::string address_path(const std::string& absolute) const {
    const std::string url = local_file_url("quillmere-file", absolute);
    // Drops the scheme and host, leaving a path that begins with a slash followed by the encoded
    // absolute path.
    return url.substr(std::string("quillmere-file://localhost").size());
  }

  fs::path base_, root_;
};

TEST_F(LocalFileScheme, ServesOnlyRegularFilesInsideTheFolder) {
  const std::string root = root_.string();
  const std::string base = base_.string();
  struct Case {
    std::string name;
    std::string path;  // address path, already encoded
    bool served;
  };
  // Cases with special escapes append them by hand, since address_path would encode the percent
  // signs again. Dot segments are refused even when they lead back inside. A double-encoded %252e
  // decodes once to the literal text %2e, which names no file here.
  const std::vector<Case> cases{
      {"emblem", address_path(root + "/emblem-gold.png"), true},
      {"file in a subfolder", address_path(root + "/sub/inner.png"), true},
      {"link to a file inside", address_path(root + "/link-in.png"), true},
      {"dot-dot", address_path(root + "/../secret.txt"), false},
      {"dot-dot back inside", address_path(root + "/sub/../emblem-gold.png"), false},
      {"single dot", address_path(root + "/./emblem-gold.png"), false},
      {"encoded dots", "/" + address_path(root).substr(1) + "%2F%2e%2e%2Fsecret.txt", false},
      {"encoded dots, upper case", "/" + address_path(root).substr(1) + "%2F%2E%2E%2Fsecret.txt",
       false},
      {"double-encoded dots", "/" + address_path(root).substr(1) + "%2F%252e%252e%2Fsecret.txt",
       false},
      {"raw slashes and dots", "/" + root + "/../secret.txt", false},
      {"link out of the folder", address_path(root + "/link-out.png"), false},
      {"folder link out", address_path(root + "/dir-link/secret.txt"), false},
      {"the folder itself", address_path(root), false},
      {"a subfolder", address_path(root + "/sub"), false},
      {"sibling with the same prefix", address_path(base + "/ranked-emblem-other/x.png"), false},
      {"outside file", address_path(base + "/secret.txt"), false},
      {"missing file", address_path(root + "/emblem-iron.png"), false},
      {"relative path", address_path("ranked-emblem/emblem-gold.png"), false},
      {"encoded NUL", "/%2Ftmp%00.png", false},
      {"malformed escape", "/%2Ftmp%zz", false},
      {"cut escape", "/%2Ftmp%2", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    auto resolved = resolve_local_file(root_, c.path);
    EXPECT_EQ(bool(resolved), c.served) << c.name << ": " << c.path;
    if (resolved) {
      // rfind with position 0 tests for a prefix. The root is made canonical first because the
      // resolved path has its links followed, and the temporary folder may itself be reached
      // through one.
      EXPECT_EQ(resolved->parent_path().string().rfind(fs::canonical(root_).string(), 0), 0u)
          << c.name;
    }
  }
}

TEST_F(LocalFileScheme, MissingFolderServesNothing) {
  fs::remove_all(root_);
  EXPECT_FALSE(resolve_local_file(root_, address_path(root_.string() + "/emblem-gold.png")));
}

// Slashes become %2F, so the whole path is one address segment, and é becomes its two UTF-8 bytes,
// %C3%A9. Decoding must give back the same path.
TEST(LocalFileUrl, EncodesThePathAsOneSegment) {
  EXPECT_EQ(local_file_url("quillmere-file", "/home/ana/x y/é.png"),
            "quillmere-file://localhost/%2Fhome%2Fana%2Fx%20y%2F%C3%A9.png");
  EXPECT_EQ(percent_decode("%2Fhome%2Fana%2Fx%20y%2F%C3%A9.png").value(), "/home/ana/x y/é.png");
}

}  // namespace
}  // namespace qm::shell
