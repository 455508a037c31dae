/*
 * Fetches each tier's emblem from the simulated host and checks its path, status and PNG framing,
 * with one scripted fault and one unknown tier.
 */
#include "peers/emblem_host_sim.hpp"

#include <gtest/gtest.h>

#include <set>

#include "peers/test_client.hpp"
#include "peers/test_support.hpp"

namespace qm::peers {
namespace {

// Reads four bytes, most significant first: 00 00 00 40 gives 64. The cast stops bytes from 0x80
// up being sign-extended where char is signed. The caller must make sure that four bytes follow
// at.
std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(EmblemHostSim, ServesTenDistinctPngsWhereTheClientLooks) {
  testing::TempFolder folder;
  auto ca = TestCa::create(folder.path());
  ASSERT_TRUE(ca) << ca.error();
  EmblemHostSim host(*ca);
  ASSERT_TRUE(host.start());
  EXPECT_EQ(
      host.base_url() + "/emblem-gold.png",
      host.base_url().substr(0, host.base_url().find('/', 8)) + EmblemHostSim::path_for("gold"));

  host.faults().push(EmblemHostSim::path_for("diamond"), Fault::http_status(404));
  std::set<std::string> distinct;
  for (std::string_view tier : EmblemHostSim::kTiers) {
    auto fetched = testing::fetch(
        {.port = host.port(), .target = EmblemHostSim::path_for(tier), .ca_pem = ca->cert_pem()});
    ASSERT_TRUE(fetched) << fetched.error();
    if (tier == "diamond") {
      EXPECT_EQ(fetched->status, 404u);
      continue;
    }
    EXPECT_EQ(fetched->status, 200u) << tier;
    EXPECT_EQ(fetched->content_type, "image/png");
    const std::string& png = fetched->body;
    EXPECT_EQ(png, EmblemHostSim::png(tier));
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, so the offsets below are in
    // range.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(big_endian(png, 16), 64u);
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    distinct.insert(png);
  }
  // Ten tiers less the faulted diamond.
  EXPECT_EQ(distinct.size(), 9u);
  auto unranked = testing::fetch({.port = host.port(),
                                  .target = EmblemHostSim::path_for("unranked"),
                                  .ca_pem = ca->cert_pem()});
  ASSERT_TRUE(unranked);
  EXPECT_EQ(unranked->status, 404u);
}

}  // namespace
}  // namespace qm::peers
