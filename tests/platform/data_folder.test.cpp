// The roaming data folder against the real system, and the emblem folder made inside it.
#include "emblems/emblem_download.hpp"
#include "emblems/ranked_emblems.hpp"

#include "app/runtime.hpp"
#include "command_harness.hpp"
#include "peers/emblem_host_sim.hpp"
#include "peers/test_ca.hpp"
#include "platform/system.hpp"
#include "windows_support.hpp"

#include <gtest/gtest.h>
#include <windows.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <cstdlib>

namespace qm::platform {
namespace {

namespace fs = std::filesystem;

// Asks the system for the user's data root under Wine, compares it with the prefix, then downloads
// the emblems into an app folder below that root. The download comes from a simulated host with a
// certificate authority made for the test, and a file is expected for each tier.
TEST(RoamingDataFolder, ResolvesInsideTheWinePrefix) {
  const auto root = make_system_data_folder()->user_data_root();
  ASSERT_TRUE(root) << root.error();
  EXPECT_TRUE(fs::is_directory(*root)) << root->string();

  // Wine passes the host's environment on; scripts/test-windows.sh names the prefix.
  const char* prefix = std::getenv("WINEPREFIX");
  ASSERT_NE(prefix, nullptr) << "run under Wine with WINEPREFIX set";
  // The prefix is a path of the host system, so the Windows path must be translated before the two
  // can be compared.
  const auto host_path = testing_support::wine_unix_path(*root);
  ASSERT_TRUE(host_path);
  // The added slash keeps a prefix of /home/wine from matching /home/wine2.
  EXPECT_TRUE(host_path->starts_with(std::string(prefix) + "/")) << *host_path;
  EXPECT_TRUE(host_path->ends_with("/AppData/Roaming")) << *host_path;
}

TEST(RoamingDataFolder, EmblemFolderIsMadeInsideIt) {
  const std::shared_ptr<const DataFolder> folder = make_system_data_folder();
  // The process id keeps runs at the same time out of each other's folder.
  const std::string identifier = "qm-test-" + std::to_string(GetCurrentProcessId());
  const auto root = folder->user_data_root();
  ASSERT_TRUE(root);
  const fs::path app_dir = *root / identifier;
  // Emblems left by an earlier run would satisfy the checks below without a download.
  fs::remove_all(app_dir);

  testing_support::TempDir ca_dir;
  auto ca = peers::TestCa::create(ca_dir.path());
  ASSERT_TRUE(ca) << ca.error();
  peers::EmblemHostSim host(*ca);
  ASSERT_TRUE(host.start());
  app::Runtime runtime{2};
  // get() blocks until the coroutine ends and rethrows what it threw, so the files are checked
  // only after the download.
  boost::asio::co_spawn(
      runtime.executor(),
      emblems::download_ranked_emblems(runtime.executor(), emblems::EmblemPlace{folder, identifier},
                                       {host.base_url(), ca->cert_pem()}),
      boost::asio::use_future)
      .get();

  const fs::path emblems = app_dir / emblems::kEmblemFolderName;
  EXPECT_TRUE(fs::is_directory(emblems));
  for (const auto tier : emblems::kRankedTiers) {
    EXPECT_TRUE(fs::is_regular_file(emblems / emblems::emblem_file_name(tier))) << tier;
  }
  fs::remove_all(app_dir);
}

}  // namespace
}  // namespace qm::platform
