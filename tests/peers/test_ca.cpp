/*
 * Builds a certificate authority in memory with OpenSSL and signs server leaves with it. `create`
 * makes a key, self-signs a root, writes the root certificate to disk and wraps everything in a
 * shared `Authority`; `issue` then signs each leaf with that key, and the other issuing methods
 * just vary its options. Both build a certificate as one chain of checks that stops at the first
 * failed step, and return that failure as text from `openssl_error`.
 */
#include "peers/test_ca.hpp"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>

namespace qm::peers {
namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// Reports the oldest entry of OpenSSL's per-thread error queue, then empties the queue so that a
// later failure does not pick up a stale reason. With an empty queue the text is just `what`.
std::string openssl_error(std::string_view what) {
  std::string text{what};
  if (unsigned long code = ERR_get_error(); code != 0) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    text += ": ";
    text += buffer;
  }
  ERR_clear_error();
  return text;
}

// Holds null when generation fails, which callers must test before use.
KeyPtr make_key() {
  return KeyPtr(EVP_EC_gen("P-256"), &EVP_PKEY_free);
}

bool add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context supplies the certificates from which "hash" and "keyid:always" are computed. The
  // subject's public key must therefore be set first, and the issuer must already carry its
  // subject key identifier.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (ext == nullptr) return false;
  // `X509_add_ext` stores a copy, so `ext` is freed here whether or not the call succeeds.
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

bool set_random_serial(X509* cert) {
  std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), &BN_free);
  // Staying at 63 bits keeps the number within eight bytes without a sign-padding byte. Random
  // serials keep leaves of the same issuer apart.
  if (!serial || BN_rand(serial.get(), 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1) return false;
  // Writes into the serial that the certificate already owns, so there is nothing to attach or
  // free.
  return BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert)) != nullptr;
}

bool set_name(X509_NAME* name, const std::string& common_name) {
  auto add = [&](const char* field, const std::string& value) {
    // The length of -1 makes OpenSSL measure the C string; the next -1 and the 0 append the entry
    // as a new component of its own.
    return X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                      reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1,
                                      0) == 1;
  };
  return add("O", "Quillmere Test Peers") && add("CN", common_name);
}

std::string pem_of(X509* cert) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
  PEM_write_bio_X509(bio.get(), cert);
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  // The bytes belong to the BIO, so they are copied before it is freed on return.
  return std::string(data, static_cast<std::size_t>(size));
}

std::string pem_of(EVP_PKEY* key) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
  // No cipher or passphrase is given, so the key text is unencrypted PEM.
  PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

// Filled in by `create`, then held through a pointer to const, so copies of a `TestCa` can share
// it without one changing it for the others.
struct TestCa::Authority {
  KeyPtr key{nullptr, &EVP_PKEY_free};
  CertPtr cert{nullptr, &X509_free};
  std::string cert_pem;
  std::filesystem::path cert_path;
};

TestCa::TestCa(std::shared_ptr<const Authority> authority) : authority_(std::move(authority)) {}

std::expected<TestCa, std::string> TestCa::create(const std::filesystem::path& folder) {
  auto authority = std::make_shared<Authority>();
  authority->key = make_key();
  if (!authority->key) return std::unexpected(openssl_error("CA key"));
  authority->cert = CertPtr(X509_new(), &X509_free);
  X509* cert = authority->cert.get();
  // Version 2 encodes X.509 v3, which extensions require. Order matters: the public key precedes
  // the key identifiers, the subject is set before it is copied as issuer, and signing comes last
  // because the signature covers all the rest. Validity starts an hour back, which tolerates a
  // slightly slow clock.
  const bool built = X509_set_version(cert, 2) == 1 && set_random_serial(cert) &&
                     X509_gmtime_adj(X509_getm_notBefore(cert), -3600) != nullptr &&
                     X509_gmtime_adj(X509_getm_notAfter(cert), 3650L * 86400) != nullptr &&
                     X509_set_pubkey(cert, authority->key.get()) == 1 &&
                     set_name(X509_get_subject_name(cert), "Quillmere Test Root") &&
                     X509_set_issuer_name(cert, X509_get_subject_name(cert)) == 1 &&
                     add_extension(cert, cert, NID_basic_constraints, "critical,CA:TRUE") &&
                     add_extension(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                     add_extension(cert, cert, NID_subject_key_identifier, "hash") &&
                     add_extension(cert, cert, NID_authority_key_identifier, "keyid:always") &&
                     X509_sign(cert, authority->key.get(), EVP_sha256()) > 0;
  if (!built) return std::unexpected(openssl_error("CA certificate"));
  authority->cert_pem = pem_of(cert);

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // `create_directories` returns false for a folder that already exists, so the error code is
  // tested instead.
  if (ec) return std::unexpected("create " + folder.string() + ": " + ec.message());
  authority->cert_path = folder / "ca.pem";
  std::ofstream out(authority->cert_path, std::ios::binary | std::ios::trunc);
  out << authority->cert_pem;
  // The flush brings out write errors here, and a file that failed to open also ends in this
  // branch.
  if (!out.flush()) return std::unexpected("write " + authority->cert_path.string());
  return TestCa(std::move(authority));
}

const std::filesystem::path& TestCa::cert_path() const {
  return authority_->cert_path;
}
const std::string& TestCa::cert_pem() const {
  return authority_->cert_pem;
}

std::expected<LeafCert, std::string> TestCa::issue(const LeafOptions& options) const {
  KeyPtr key = make_key();
  if (!key) return std::unexpected(openssl_error("leaf key"));
  CertPtr holder(X509_new(), &X509_free);
  X509* cert = holder.get();
  X509* issuer = authority_->cert.get();

  std::string alt_names;
  for (const auto& name : options.dns_names)
    alt_names += (alt_names.empty() ? "DNS:" : ",DNS:") + name;
  for (const auto& ip : options.ip_addresses)
    alt_names += (alt_names.empty() ? "IP:" : ",IP:") + ip;
  const std::string common_name =
      !options.dns_names.empty()
          ? options.dns_names.front()
          : (options.ip_addresses.empty() ? "peer" : options.ip_addresses[0]);
  // Offsets in seconds from now: an expired leaf was valid from 60 days ago until one day ago, any
  // other from an hour ago for 30 more days.
  const long not_before = options.expired ? -60L * 86400 : -3600L;
  const long not_after = options.expired ? -86400L : 30L * 86400;

  // The same order as for the root, but the issuer name, key identifier and signing key come from
  // the authority, which is what chains the leaf to it. Without alternative names that extension
  // is left out.
  const bool built =
      X509_set_version(cert, 2) == 1 && set_random_serial(cert) &&
      X509_gmtime_adj(X509_getm_notBefore(cert), not_before) != nullptr &&
      X509_gmtime_adj(X509_getm_notAfter(cert), not_after) != nullptr &&
      X509_set_pubkey(cert, key.get()) == 1 && set_name(X509_get_subject_name(cert), common_name) &&
      X509_set_issuer_name(cert, X509_get_subject_name(issuer)) == 1 &&
      add_extension(cert, issuer, NID_basic_constraints, "critical,CA:FALSE") &&
      add_extension(cert, issuer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
      add_extension(cert, issuer, NID_ext_key_usage, "serverAuth") &&
      add_extension(cert, issuer, NID_subject_key_identifier, "hash") &&
      add_extension(cert, issuer, NID_authority_key_identifier, "keyid:always") &&
      (alt_names.empty() || add_extension(cert, issuer, NID_subject_alt_name, alt_names)) &&
      X509_sign(cert, authority_->key.get(), EVP_sha256()) > 0;
  if (!built) return std::unexpected(openssl_error("leaf certificate"));
  return LeafCert{pem_of(cert), pem_of(key.get())};
}

std::expected<LeafCert, std::string> TestCa::issue_loopback() const {
  return issue({});
}

std::expected<LeafCert, std::string> TestCa::issue_expired() const {
  LeafOptions options;
  options.expired = true;
  return issue(options);
}

std::expected<LeafCert, std::string> TestCa::issue_for_host(const std::string& dns_name) const {
  LeafOptions options;
  options.dns_names = {dns_name};
  options.ip_addresses.clear();
  return issue(options);
}

}  // namespace qm::peers
