#pragma once

#include <span>
#include <string>

namespace qm::shell {

// The policy sent with every embedded page: scripts only from our origin (or matching a build-time
// hash), no inline script, no plugins, no remote frames. Styles, images, fonts and data fetches
// may come from the public services the pages use.
std::string content_security_policy(std::span<const std::string> script_hashes);

}  // namespace qm::shell
