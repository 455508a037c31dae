/*
 * Mints X.509 certificates and keys in memory and returns them as PEM text, so callers never own
 * an OpenSSL object. An authority signs itself, while a leaf is signed with the key read back from
 * its issuer's PEM. Both follow the same order: fresh key, basic fields, issuer name, extensions,
 * and the signature last. A failed check throws, and the smart pointers free what was built so
 * far.
 */
#include "test_certs.hpp"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <stdexcept>

namespace qm::net::test {

namespace {

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

PKey new_key() {
  PKey key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  check(key != nullptr, "key generation");
  return key;
}

std::string to_pem(X509* cert) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
  check(PEM_write_bio_X509(bio.get(), cert) == 1, "write certificate");
  char* data = nullptr;
  // The pointer leads into the BIO's own buffer, which has no terminating zero and dies with the
  // BIO, so the bytes are copied out by length.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

std::string to_pem(EVP_PKEY* key) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
  // The null cipher writes the key unencrypted, so read_key needs no password.
  check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "write key");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

// The BIO reads straight from the string without copying, so the string must outlive it. Only the
// first certificate in the text is read.
Cert read_cert(const std::string& pem) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())),
                                                &BIO_free);
  Cert cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), &X509_free);
  check(cert != nullptr, "read certificate");
  return cert;
}

PKey read_key(const std::string& pem) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())),
                                                &BIO_free);
  PKey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
  check(key != nullptr, "read key");
  return key;
}

// Builds the extension from OpenSSL's configuration syntax, such as "critical,CA:TRUE". The
// context supplies the certificates that some values depend on: "hash" is computed from the
// subject's public key, which must therefore be set already.
void add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  check(ext != nullptr, "extension");
  // Position -1 appends. The certificate stores its own copy, so the extension is freed here.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// Serials start at 1001 and are distinct within one process; the atomic keeps that true when
// threads mint at the same time.
long next_serial() {
  static std::atomic<long> serial{1000};
  return ++serial;
}

Cert new_cert(const std::string& common_name, EVP_PKEY* key, std::chrono::seconds not_before,
              std::chrono::seconds not_after, bool version1) {
  Cert cert(X509_new(), &X509_free);
  check(cert != nullptr, "X509_new");
  X509_set_version(cert.get(), version1 ? X509_VERSION_1 : X509_VERSION_3);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), next_serial());
  // Both offsets count in seconds from now, so -3600 means one hour ago.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), static_cast<long>(not_before.count()));
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(not_after.count()));
  X509_set_pubkey(cert.get(), key);
  // This pointer belongs to the certificate: entries added to it change the subject in place, and
  // it must not be freed.
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Quillmere tests"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1,
                             0);
  return cert;
}

}  // namespace

CertificateAuthority make_authority(const std::string& common_name, bool version1) {
  PKey key = new_key();
  Cert cert = new_cert(common_name, key.get(), -std::chrono::hours(24),
                       std::chrono::hours(24 * 365), version1);
  // The issuer equals the subject, which makes this a root. The name has to be filled in first, as
  // new_cert does.
  X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
  // Extensions exist only in version 3, so a version 1 root carries no CA flag or key usage.
  if (!version1) {
    add_extension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    add_extension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
  }
  // The signature covers all the fields above, so a later change would invalidate it. X509_sign
  // returns the signature's size, or zero on failure.
  check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign authority");
  return {to_pem(cert.get()), to_pem(key.get())};
}

Leaf make_leaf(const CertificateAuthority& issuer, const LeafSpec& spec) {
  Cert issuer_cert = read_cert(issuer.cert_pem);
  PKey issuer_key = read_key(issuer.key_pem);
  PKey key = new_key();
  Cert cert = new_cert(spec.common_name, key.get(), spec.not_before, spec.not_after, false);
  // Chain building looks up the issuer by this name, so it has to match the root's subject
  // exactly.
  X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer_cert.get()));
  add_extension(cert.get(), issuer_cert.get(), NID_basic_constraints, "critical,CA:FALSE");
  add_extension(cert.get(), issuer_cert.get(), NID_ext_key_usage, "serverAuth");
  std::string san;
  for (const auto& dns : spec.dns_names) san += (san.empty() ? "DNS:" : ",DNS:") + dns;
  for (const auto& ip : spec.ip_addresses) san += (san.empty() ? "IP:" : ",IP:") + ip;
  if (!san.empty()) add_extension(cert.get(), issuer_cert.get(), NID_subject_alt_name, san);
  check(X509_sign(cert.get(), issuer_key.get(), EVP_sha256()) > 0, "sign leaf");
  return {to_pem(cert.get()), to_pem(key.get())};
}

}  // namespace qm::net::test
