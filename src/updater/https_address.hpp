#pragma once

#include <string_view>

namespace qm::updater {

// "https://" (any case) followed by a host. Anything else would let the manifest or the
// download travel unprotected.
bool is_https_address(std::string_view url);

}  // namespace qm::updater
