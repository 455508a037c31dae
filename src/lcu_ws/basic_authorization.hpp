#pragma once

#include <string>
#include <string_view>

namespace qm::lcu_ws {

// The opening handshake's "Authorization" value: "Basic " and the standard Base64 (with "="
// padding) of "riot:" followed by the password. The result carries the secret: never log it.
std::string basic_authorization(std::string_view password);

}  // namespace qm::lcu_ws
