#pragma once

#include "support/test_certs.hpp"

namespace qm::net::test {

// Certificates shared by the tests of one executable, made once.
struct TestPki {
  CertificateAuthority root = make_authority("Quillmere Test Root");
  CertificateAuthority other_root = make_authority("Some Other Root");
  // Names both loopback forms, valid now.
  Leaf loopback = make_leaf(root, {.dns_names = {"localhost"}, .ip_addresses = {"127.0.0.1"}});

  static const TestPki& get() {
    static const TestPki pki;
    return pki;
  }
};

}  // namespace qm::net::test
