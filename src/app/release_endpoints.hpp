#pragma once

#include "app/endpoints.hpp"

namespace qm::app {

// The endpoints fixed when the program was built (release profile).
Endpoints release_endpoints();

}  // namespace qm::app
