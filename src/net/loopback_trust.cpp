/*
 * Parses PEM roots and installs them on a TLS context together with a verify callback that applies
 * the loopback rule. OpenSSL calls the callback while it checks the peer's chain, and the callback
 * needs no state beyond the store context it is given. Error texts come from OpenSSL's per-thread
 * error queue, so the parser clears that queue before and after its work.
 */
#include "net/loopback_trust.hpp"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace qm::net {

namespace {

constexpr unsigned kNameCheckFlags = X509_CHECK_FLAG_NO_WILDCARDS;

bool is_waived(int error) {
  return error == X509_V_ERR_CERT_HAS_EXPIRED || error == X509_V_ERR_CERT_NOT_YET_VALID;
}

}  // namespace

std::string take_openssl_errors() {
  std::string text;
  while (const unsigned long code = ERR_get_error()) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    if (!text.empty()) text += "; ";
    text += buffer;
  }
  return text;
}

std::expected<PemCertificates, std::string> PemCertificates::parse(std::string_view pem) {
  // A leftover entry from earlier OpenSSL work on this thread would otherwise be taken for the
  // reason the read loop stopped.
  ERR_clear_error();
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(
      BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
  if (!bio) return std::unexpected("cannot read PEM text: " + take_openssl_errors());
  PemCertificates out;
  while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
    out.certs_.emplace_back(cert, &X509_free);
  }
  // The loop ends with "no start line" at the end of the text; anything else is a broken block.
  const unsigned long last = ERR_peek_last_error();
  // Peeking leaves the queue intact, so the failure branch can still turn it into text.
  const bool clean_end = last == 0 || (ERR_GET_LIB(last) == ERR_LIB_PEM &&
                                       ERR_GET_REASON(last) == PEM_R_NO_START_LINE);
  if (!clean_end)
    return std::unexpected("invalid certificate in PEM text: " + take_openssl_errors());
  ERR_clear_error();
  // Text without a single block also ends with "no start line", so it needs its own check.
  if (out.certs_.empty()) return std::unexpected(std::string("no certificate in PEM text"));
  return out;
}

bool names_loopback_host(X509* cert) {
  if (cert == nullptr) return false;
  // These calls return a negative value on internal errors, so comparing with 1 keeps an error
  // from counting as a match.
  return X509_check_host(cert, "localhost", 0, kNameCheckFlags, nullptr) == 1 ||
         X509_check_ip_asc(cert, "127.0.0.1", 0) == 1 ||
         X509_check_host(cert, "127.0.0.1", 0, kNameCheckFlags, nullptr) == 1;
}

int loopback_verify_callback(int preverify_ok, X509_STORE_CTX* store_ctx) {
  if (!preverify_ok) {
    if (!is_waived(X509_STORE_CTX_get_error(store_ctx))) return 0;
    // Control then falls through to the name check: an expired leaf must still name a loopback
    // host.
    X509_STORE_CTX_set_error(store_ctx, X509_V_OK);
  }
  if (X509_STORE_CTX_get_error_depth(store_ctx) == 0 &&
      !names_loopback_host(X509_STORE_CTX_get_current_cert(store_ctx))) {
    X509_STORE_CTX_set_error(store_ctx, X509_V_ERR_HOSTNAME_MISMATCH);
    return 0;
  }
  return 1;
}

std::expected<void, std::string> apply_loopback_trust(SSL_CTX* ctx, const PemCertificates& roots) {
  if (ctx == nullptr) return std::unexpected(std::string("no TLS context"));
  if (roots.empty()) return std::unexpected(std::string("no pinned root certificate"));
  // The new store is filled before the context is touched, so a failure here leaves `ctx` as it
  // was.
  X509_STORE* store = X509_STORE_new();
  if (store == nullptr)
    return std::unexpected("cannot create certificate store: " + take_openssl_errors());
  for (const auto& cert : roots.certificates()) {
    if (X509_STORE_add_cert(store, cert.get()) != 1) {
      X509_STORE_free(store);
      return std::unexpected("cannot add pinned root: " + take_openssl_errors());
    }
  }
  SSL_CTX_set_cert_store(ctx, store);  // takes ownership, frees the previous store
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, &loopback_verify_callback);
  return {};
}

}  // namespace qm::net
