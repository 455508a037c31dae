#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qm::peers {

// A server certificate and its private key, both PEM text, kept in memory.
struct LeafCert {
  std::string cert_pem;
  std::string key_pem;
};

// What a leaf certificate names and how long it is valid.
struct LeafOptions {
  std::vector<std::string> dns_names{"localhost"};
  std::vector<std::string> ip_addresses{"127.0.0.1"};
  // Valid from 60 days ago until yesterday: the live game has shipped such certificates.
  bool expired = false;
};

// A certificate authority made at run time for one test run or one demo run. Its private key
// never leaves memory; only the CA certificate is written out, for clients to trust.
// Copies share the same authority.
class TestCa {
 public:
  // Creates the folder when missing and writes the CA certificate to `folder`/ca.pem.
  static std::expected<TestCa, std::string> create(const std::filesystem::path& folder);

  const std::filesystem::path& cert_path() const;
  const std::string& cert_pem() const;

  std::expected<LeafCert, std::string> issue(const LeafOptions& options) const;
  // For "127.0.0.1" and "localhost", valid now.
  std::expected<LeafCert, std::string> issue_loopback() const;
  // For "127.0.0.1" and "localhost", but expired.
  std::expected<LeafCert, std::string> issue_expired() const;
  // For one DNS name only, such as a host that is not loopback, valid now.
  std::expected<LeafCert, std::string> issue_for_host(const std::string& dns_name) const;

 private:
  struct Authority;
  explicit TestCa(std::shared_ptr<const Authority> authority);
  std::shared_ptr<const Authority> authority_;
};

}  // namespace qm::peers
