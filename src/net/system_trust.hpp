#pragma once

#include <openssl/x509.h>

#include <expected>
#include <memory>
#include <string>

namespace qm::net {

// The operating system's trusted authorities (the CA bundle and directory libcurl is configured
// with, else OpenSSL's default paths) plus the certificates of `extra_pem` (may be empty), as
// one certificate store. Loading the system bundle costs tens of milliseconds, and the backend
// rule makes a fresh client (so a fresh libcurl CA cache) per request, so each distinct
// `extra_pem` is loaded once per process and the store is shared (X509_STORE is safe to share
// between TLS contexts and threads). Needs curl_global_init to have run.
std::expected<std::shared_ptr<X509_STORE>, std::string> shared_system_store(
    const std::string& extra_pem);

}  // namespace qm::net
