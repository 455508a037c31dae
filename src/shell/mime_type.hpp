#pragma once

#include <string_view>

namespace qm::shell {

// The content type served for a page file, chosen by its extension. Module scripts are only run
// when served as JavaScript, so ".js" must map to "text/javascript".
std::string_view mime_type_for(std::string_view path);

}  // namespace qm::shell
