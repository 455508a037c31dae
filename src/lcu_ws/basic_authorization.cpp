/*
 * Joins the fixed user name and the password, encodes the pair as Base64 and puts the scheme name
 * in front.
 */
#include "lcu_ws/basic_authorization.hpp"

#include <openssl/evp.h>

#include <vector>

namespace qm::lcu_ws {

std::string basic_authorization(std::string_view password) {
  std::string credentials = "riot:";
  credentials += password;
  // EVP_EncodeBlock writes 4 characters per started 3 bytes, then a terminating NUL.
  std::vector<unsigned char> encoded(4 * ((credentials.size() + 2) / 3) + 1);
  const int length =
      EVP_EncodeBlock(encoded.data(), reinterpret_cast<const unsigned char*>(credentials.data()),
                      static_cast<int>(credentials.size()));
  std::string header = "Basic ";
  // The length leaves out the NUL: "riot:abc" has 8 bytes and gives 12 characters in a 13-byte
  // buffer.
  header.append(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(length));
  return header;
}

}  // namespace qm::lcu_ws
