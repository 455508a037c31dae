#pragma once

#include "shell/updater_area.hpp"
#include "updater/updater.hpp"

#include <boost/asio/any_io_executor.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace qm::updater {

// The pages' updater operations over the self-updater, run on the async runtime. A check
// remembers what it found, so that an install names only the version: the download address
// and signature never come from the page.
class UpdaterShellArea final : public shell::UpdaterArea {
 public:
  UpdaterShellArea(Updater updater, boost::asio::any_io_executor executor);

  void check(Respond respond) override;
  void download_and_install(std::string version, Progress progress, Respond respond) override;
  std::expected<void, std::string> restart() override;

 private:
  struct Found {
    std::mutex mutex;
    std::map<std::string, Update, std::less<>> updates;  // by version
  };

  Updater updater_;
  boost::asio::any_io_executor executor_;
  std::shared_ptr<Found> found_ = std::make_shared<Found>();
};

// The JSON texts the pages receive.
std::string update_record_json(const Update& update);
std::string progress_message_json(const DownloadEvent& event);

}  // namespace qm::updater
