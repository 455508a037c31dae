/*
 * Checks the way from a request path to an embedded file. A perfect hash index maps each path to
 * one slot, the table compares the key and decompresses the Brotli stream, and AssetSource tries
 * fallback keys when a path has no content. The early tests use small tables built in memory,
 * while the last one runs over the pages embedded in the build.
 */
#include "shell/asset_hash.hpp"
#include "shell/asset_source.hpp"
#include "shell/brotli_stream.hpp"
#include "shell/mime_type.hpp"
#include "test_assets.hpp"

#include <gtest/gtest.h>

#include <set>

namespace qm::shell {
namespace {

using test::Files;
using test::OwnedAssetTable;

TEST(PerfectIndex, SendsEveryKeyToItsOwnSlot) {
  for (std::size_t count : {1u, 2u, 7u, 23u, 200u, 3000u}) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i)
      keys.push_back("/assets/file-" + std::to_string(i) + ".js");
    // Lookup takes two steps: the key's bucket selects a displacement, and the key hashed with
    // that displacement gives the slot, which holds the key's position in the input list.
    auto index = tools::build_perfect_index(keys);
    ASSERT_TRUE(index) << count;
    std::set<std::size_t> used;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::uint32_t displacement =
          index->displacements[asset_bucket(keys[i], index->displacements.size())];
      const std::size_t slot = asset_slot(keys[i], displacement, index->slots.size());
      EXPECT_EQ(index->slots[slot], std::int32_t(i));
      used.insert(slot);
    }
    // As many distinct slots as keys means that no two keys share one.
    EXPECT_EQ(used.size(), keys.size());
  }
  // Two equal keys hash alike under any displacement, so the builder has to refuse a repeated key.
  EXPECT_FALSE(tools::build_perfect_index({"/a", "/b", "/a"}));
}

TEST(EmbeddedAssetTable, LooksUpExactKeysOnly) {
  const std::string big(300000, 'x');  // grows the decoder's buffer many times
  OwnedAssetTable owned(Files{{"/index.html", "<main>"}, {"/assets/app.js", big}, {"/é.txt", "ü"}});
  const auto table = owned.table();
  EXPECT_EQ(table.lookup("/index.html"), "<main>");
  EXPECT_EQ(table.lookup("/assets/app.js"), big);
  EXPECT_EQ(table.lookup("/é.txt"), "ü");
  // These are near misses in letter case, leading slash, length and trailing slash. A perfect hash
  // still sends an unknown key to some slot, so the lookup must compare the stored path as well.
  for (const char* miss : {"/INDEX.html", "index.html", "/index.htm", "/index.html/", "", "/"}) {
    EXPECT_FALSE(table.lookup(miss)) << miss;
  }
}

TEST(BrotliStream, CorruptOrCutStreamsAnswerNothing) {
  const std::string good = tools::brotli_compress(std::string(5000, 'q') + "end");
  // The span only points into the string, so the string has to outlive the call that reads it.
  const auto bytes = [](const std::string& s) {
    return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  // The intact stream must decompress first, otherwise the failures below would prove nothing
  // about the damage.
  ASSERT_TRUE(brotli_decompress(bytes(good)));
  const std::vector<std::pair<std::string, std::string>> cases{
      {"empty", ""},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"last byte missing", good.substr(0, good.size() - 1)},
      {"garbage", std::string("\xff\xff\xff\xff\x00\x01not brotli", 16)},
      {"trailing bytes", good + "extra"},
      {"flipped byte",
       [&] {
         std::string s = good;
         // XOR with a value other than zero changes the byte whatever it was, so this case cannot
         // turn into the good stream.
         s[s.size() / 2] = char(s[s.size() / 2] ^ 0x5a);
         return s;
       }()},
  };
  for (const auto& [name, stream] : cases) {
    EXPECT_FALSE(brotli_decompress(bytes(stream))) << name;
  }
}

// The cases fix the order: the exact key, then the path with .html added, then index.html inside
// it, and last the main page. So /docs reaches /docs/index.html, while /INDEX.HTML matches nothing
// exactly and ends at the main page.
TEST(AssetSource, FallsBackInTheDocumentedOrder) {
  const std::string broken_stream = tools::brotli_compress("console.log(1)").substr(0, 4);
  OwnedAssetTable owned({{"/index.html", "main page"},
                         {"/overlay.html", "overlay page"},
                         {"/docs/index.html", "docs index"},
                         {"/notes", "plain notes"},
                         {"/assets/app.js", "js"}},
                        Files{{"/assets/broken.js", broken_stream}});
  const AssetSource source(owned.table());
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/overlay.html", "/overlay.html"},
      {"/overlay", "/overlay.html"},
      {"/docs", "/docs/index.html"},
      {"/notes", "/notes"},
      {"/assets/app.js", "/assets/app.js"},
      {"/historial", "/index.html"},
      {"/INDEX.HTML", "/index.html"},
      {"/assets/missing.js", "/index.html"},
      {"/assets/broken.js", "/index.html"},  // a stream that does not decompress is no content
  };
  for (const auto& [request, key] : cases) {
    auto served = source.serve(request);
    ASSERT_TRUE(served) << request;
    EXPECT_EQ(served->key, key) << request;
  }
  EXPECT_EQ(source.serve("/overlay")->content, "overlay page");

  // Without a main page the last fallback has nothing to give, so serve must report failure.
  OwnedAssetTable without_main(Files{{"/overlay.html", "overlay page"}});
  EXPECT_FALSE(AssetSource(without_main.table()).serve("/nothing"));
}

// The extension is compared without regard to case, as /a.MJS shows. A dot in a folder name does
// not count, so /dir.d/file gets the general binary type.
TEST(MimeType, FollowsTheExtension) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/index.html", "text/html"},
      {"/assets/main-1a.js", "text/javascript"},
      {"/a.MJS", "text/javascript"},
      {"/assets/index.css", "text/css"},
      {"/favicon.svg", "image/svg+xml"},
      {"/assets/Rank_Gold-x.png", "image/png"},
      {"/f.woff2", "font/woff2"},
      {"/data.json", "application/json"},
      {"/noext", "application/octet-stream"},
      {"/dir.d/file", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(mime_type_for(path), type) << path;
}

TEST(BuiltPages, EveryFileDecompressesAndTheHashesAreWellFormed) {
  const auto table = embedded_asset_table();
  ASSERT_GE(table.records().size(), 5u);
  for (const auto& record : table.records()) {
    EXPECT_TRUE(table.lookup(record.path)) << record.path;
    EXPECT_EQ(record.path.front(), '/');
  }
  EXPECT_TRUE(table.lookup("/index.html"));
  EXPECT_TRUE(table.lookup("/overlay.html"));
  // One hash per script the two documents name: both entries and the chunks they preload.
  EXPECT_GE(table.global_script_hashes().size(), 3u);
  for (const auto& hash : table.global_script_hashes()) {
    // The 53 characters are 8 for the opening quote and sha256-, 44 for the Base64 of a 32-byte
    // digest, and 1 for the closing quote. A 32-byte digest leaves exactly one padding sign, hence
    // the ending tested below.
    EXPECT_EQ(hash.size(), 53u) << hash;
    EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("='")) << hash;
  }
  EXPECT_TRUE(table.per_page_hashes().empty());
}

}  // namespace
}  // namespace qm::shell
