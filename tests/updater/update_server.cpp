/*
 * Serves whatever manifest and files the test has stored last. Request handlers and setters take
 * the same mutex, so content can be replaced while the host is running.
 */
#include "update_server.hpp"

namespace qm::updater::testing {

UpdateServer::UpdateServer(const peers::TestCa& ca) {
  auto leaf = ca.issue_loopback();
  // value() throws if no certificate could be issued, so construction fails early.
  server_ = std::make_unique<peers::HttpsServer>(peers::HttpsServer::Options{leaf.value()});
  server_->route("GET", "/update.json", [this](const peers::Request&) {
    std::lock_guard lock(mutex_);
    return peers::Response{200, manifest_, "application/json"};
  });
  server_->route("GET", "/files/*", [this](const peers::Request& request) {
    std::lock_guard lock(mutex_);
    const auto it = files_.find(request.wildcard);
    // An unknown name gets a 404, so a test can offer a missing file.
    if (it == files_.end()) return peers::Response{404, "{}", "application/json"};
    return peers::Response{200, it->second, "application/gzip"};
  });
}

void UpdateServer::set_manifest_text(std::string body) {
  std::lock_guard lock(mutex_);
  manifest_ = std::move(body);
}

void UpdateServer::put_file(const std::string& name, std::string bytes) {
  std::lock_guard lock(mutex_);
  files_[name] = std::move(bytes);
}

}  // namespace qm::updater::testing
