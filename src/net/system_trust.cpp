/*
 * Builds certificate stores from the system's authorities plus optional extra PEM text and caches
 * them for the life of the process. A lookup that misses parses the extra text, asks libcurl for
 * its default locations, loads them and adds the extra certificates. Callers share the resulting
 * store through a shared_ptr.
 */
#include "net/system_trust.hpp"

#include "net/loopback_trust.hpp"

#include <curl/curl.h>
#include <openssl/err.h>

#include <map>
#include <mutex>

namespace qm::net {

namespace {

using Store = std::shared_ptr<X509_STORE>;

// What libcurl would load for an easy handle left at its defaults.
struct CurlDefaults {
  std::string ca_file;
  std::string ca_path;
};

CurlDefaults curl_defaults() {
  CurlDefaults defaults;
  CURL* easy = curl_easy_init();
  // Empty defaults send load() on to OpenSSL's own default paths.
  if (easy == nullptr) return defaults;
  char* value = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &value) == CURLE_OK && value != nullptr) {
    // The string belongs to the easy handle, so it is copied before the cleanup below.
    defaults.ca_file = value;
  }
  value = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_CAPATH, &value) == CURLE_OK && value != nullptr) {
    defaults.ca_path = value;
  }
  curl_easy_cleanup(easy);
  return defaults;
}

std::expected<Store, std::string> load(const std::string& extra_pem) {
  PemCertificates extra;
  if (!extra_pem.empty()) {
    auto parsed = PemCertificates::parse(extra_pem);
    if (!parsed) return std::unexpected(parsed.error());
    extra = std::move(*parsed);
  }
  Store store(X509_STORE_new(), &X509_STORE_free);
  if (!store) return std::unexpected("cannot create certificate store: " + take_openssl_errors());
  const CurlDefaults defaults = curl_defaults();
  bool loaded = false;
  if (!defaults.ca_file.empty()) {
    // One usable source is enough: `|| loaded` keeps an earlier success when a later load fails.
    loaded = X509_STORE_load_file(store.get(), defaults.ca_file.c_str()) == 1 || loaded;
  }
  if (!defaults.ca_path.empty()) {
    // A hashed directory: certificates are looked up lazily, during verification.
    loaded = X509_STORE_load_path(store.get(), defaults.ca_path.c_str()) == 1 || loaded;
  }
  if (!loaded && X509_STORE_set_default_paths(store.get()) != 1) {
    return std::unexpected("cannot load the system's trusted authorities: " +
                           take_openssl_errors());
  }
  // A failed load above may have left queue entries although another source worked; they would
  // show up in a later error text.
  ERR_clear_error();
  for (const auto& cert : extra.certificates()) {
    if (X509_STORE_add_cert(store.get(), cert.get()) != 1) {
      return std::unexpected("cannot add authority: " + take_openssl_errors());
    }
  }
  return store;
}

}  // namespace

std::expected<Store, std::string> shared_system_store(const std::string& extra_pem) {
  static std::mutex mutex;
  static std::map<std::string, Store, std::less<>> stores;  // a handful at most, kept for good
  // Held during the load too, so simultaneous callers with the same text load it once and the
  // others wait.
  std::lock_guard lock(mutex);
  if (const auto it = stores.find(extra_pem); it != stores.end()) return it->second;
  auto store = load(extra_pem);
  // Failures are not cached, so the next call tries again.
  if (store) stores.emplace(extra_pem, *store);
  return store;
}

}  // namespace qm::net
