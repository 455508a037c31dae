/*
 * Wraps an HTTPS test server whose content a test can replace between requests. The URL helpers
 * build on the server's own base URL, so a manifest can point back to files on the same host.
 */
#pragma once

// An update host on loopback TLS: the manifest at /update.json and files under /files/.

#include "peers/https_server.hpp"
#include "peers/test_ca.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace qm::updater::testing {

class UpdateServer {
 public:
  explicit UpdateServer(const peers::TestCa& ca);

  std::expected<void, std::string> start() { return server_->start(); }
  std::string manifest_url() const { return server_->base_url() + "/update.json"; }
  std::string file_url(const std::string& name) const {
    return server_->base_url() + "/files/" + name;
  }

  // Takes the body as it is, so a test can also serve text that is not valid JSON.
  void set_manifest_text(std::string body);
  void set_manifest(const nlohmann::json& manifest) { set_manifest_text(manifest.dump()); }
  void put_file(const std::string& name, std::string bytes);
  peers::FaultScript& faults() { return server_->faults(); }
  peers::RequestLog& requests() { return server_->requests(); }

 private:
  std::unique_ptr<peers::HttpsServer> server_;
  // Guards `manifest_` and `files_`.
  std::mutex mutex_;
  std::string manifest_;
  std::map<std::string, std::string> files_;
};

}  // namespace qm::updater::testing
