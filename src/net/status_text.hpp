#pragma once

#include <string>
#include <string_view>

namespace qm::net {

// The standard reason phrase of an HTTP status ("Not Found" for 404), or "" for a status that has
// none. A fixed table of the IANA HTTP Status Code Registry: 100-103, 200-208, 226, 300-308,
// 400-418, 421-426, 428, 429, 431, 451, 500-508, 510, 511.
std::string_view reason_phrase(int status);

// How every text of the program shows a status: "404 Not Found", or "599 <unknown status code>"
// for a status without a standard reason phrase.
std::string status_text(int status);

}  // namespace qm::net
