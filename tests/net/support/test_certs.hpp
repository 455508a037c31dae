#pragma once

// Throwaway certificates made at test time with OpenSSL's C API (EC P-256 keys).

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace qm::net::test {

struct CertificateAuthority {
  std::string cert_pem;
  std::string key_pem;
};

struct LeafSpec {
  std::string common_name = "qm test leaf";
  std::vector<std::string> dns_names;
  std::vector<std::string> ip_addresses;
  // Validity relative to now.
  std::chrono::seconds not_before = -std::chrono::hours(1);
  std::chrono::seconds not_after = std::chrono::hours(24);
};

struct Leaf {
  std::string cert_pem;  // the leaf alone
  std::string key_pem;
};

// A self-signed root. `version1`: an X.509 v1 certificate without extensions, like the game's
// own published root.
CertificateAuthority make_authority(const std::string& common_name, bool version1 = false);

Leaf make_leaf(const CertificateAuthority& issuer, const LeafSpec& spec);

}  // namespace qm::net::test
