#pragma once

#include "app/endpoints.hpp"

#include <expected>
#include <string>

namespace qm {

// The build profile's outside addresses and trust roots: fixed settings in a release build,
// the simulators' in a demo build.
std::expected<app::Endpoints, std::string> program_endpoints();

}  // namespace qm
