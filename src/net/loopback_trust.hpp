#pragma once

// The trust rule for the game's own local services (the client's REST API and event socket, the
// live game on 2999), shared by the libcurl client and by Beast/Asio TLS code:
//   - the chain must end in one of the pinned roots, never in the system store;
//   - the leaf must name a loopback host (localhost or 127.0.0.1), whatever host the URL used;
//   - only the validity period (expired / not yet valid) is waived, because the live game has
//     shipped expired leaves; every other verification failure still fails.
// Verification is never disabled. See ARCHITECTURE.md, "Deliberate deviations".

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm::net {

// Certificates parsed once from PEM text; immutable and safe to share across threads.
class PemCertificates {
 public:
  // Every "CERTIFICATE" block of `pem`. Fails when there is none or one does not parse.
  static std::expected<PemCertificates, std::string> parse(std::string_view pem);

  PemCertificates() = default;
  std::size_t size() const { return certs_.size(); }
  bool empty() const { return certs_.empty(); }
  const std::vector<std::shared_ptr<X509>>& certificates() const { return certs_; }

 private:
  std::vector<std::shared_ptr<X509>> certs_;
};

// True when the certificate names localhost (DNS) or 127.0.0.1 (IP address, or a DNS/common
// name spelled that way); subject common name only when the certificate has no such SAN entry.
bool names_loopback_host(X509* cert);

// OpenSSL verify callback of the rule above: waives X509_V_ERR_CERT_HAS_EXPIRED and
// X509_V_ERR_CERT_NOT_YET_VALID (clearing the error so SSL_get_verify_result reads X509_V_OK),
// fails every other error, and fails the leaf (depth 0) with X509_V_ERR_HOSTNAME_MISMATCH
// unless it names a loopback host. Needs no user data.
int loopback_verify_callback(int preverify_ok, X509_STORE_CTX* store_ctx);

// Installs the rule on `ctx`: a fresh certificate store holding only `roots` (replacing whatever
// store the context had, system paths included) and SSL_VERIFY_PEER with
// loopback_verify_callback. Do not enable a host-name check of your own on top (it would tie
// the rule to the URL host), and do not replace the verify callback afterwards; changing only
// the verify mode with SSL_set_verify(..., SSL_get_verify_callback(ssl)) (what
// boost::asio::ssl::stream::set_verify_mode does) keeps it.
// With Beast/Asio: apply_loopback_trust(ssl_context.native_handle(), roots).
std::expected<void, std::string> apply_loopback_trust(SSL_CTX* ctx, const PemCertificates& roots);

// The newest OpenSSL error queue entries as one text, and the queue cleared.
std::string take_openssl_errors();

}  // namespace qm::net
