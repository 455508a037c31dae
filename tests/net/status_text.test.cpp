/*
 * Pins down the text for HTTP status codes: a known code gives its number and standard phrase,
 * another gives its number and a fixed marker. One table fixes the wording, a list of gaps fixes
 * the fallback, and a sweep proves that no code from 0 to 999 outside the listed ranges has a
 * phrase.
 */
#include "net/status_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qm::net {
namespace {

TEST(StatusText, StandardPhrases) {
  const std::vector<std::pair<int, std::string>> cases = {
      {100, "100 Continue"},
      {103, "103 Early Hints"},
      {200, "200 OK"},
      {201, "201 Created"},
      {203, "203 Non-Authoritative Information"},
      {204, "204 No Content"},
      {208, "208 Already Reported"},
      {226, "226 IM Used"},
      {301, "301 Moved Permanently"},
      {304, "304 Not Modified"},
      {308, "308 Permanent Redirect"},
      {400, "400 Bad Request"},
      {401, "401 Unauthorized"},
      {403, "403 Forbidden"},
      {404, "404 Not Found"},
      {405, "405 Method Not Allowed"},
      {413, "413 Content Too Large"},
      {418, "418 I'm a teapot"},
      {421, "421 Misdirected Request"},
      {422, "422 Unprocessable Content"},
      {425, "425 Too Early"},
      {426, "426 Upgrade Required"},
      {428, "428 Precondition Required"},
      {429, "429 Too Many Requests"},
      {431, "431 Request Header Fields Too Large"},
      {451, "451 Unavailable For Legal Reasons"},
      {500, "500 Internal Server Error"},
      {502, "502 Bad Gateway"},
      {503, "503 Service Unavailable"},
      {504, "504 Gateway Timeout"},
      {508, "508 Loop Detected"},
      {510, "510 Not Extended"},
      {511, "511 Network Authentication Required"},
  };
  // The streamed status names the failing row, and EXPECT lets the remaining rows run.
  for (const auto& [status, text] : cases) EXPECT_EQ(status_text(status), text) << status;
}

// The values sit mostly next to the known ranges, such as 225 and 227 around 226, where an
// off-by-one would show. Negative and four-digit numbers are printed as they are, so -1 gives "-1
// <unknown status code>".
TEST(StatusText, UnknownStatusesSayUnknown) {
  for (const int status : {0,   1,   99,  104, 199, 209, 225, 227, 299, 309, 419,  420, 427,
                           430, 432, 450, 452, 499, 509, 512, 599, 600, 999, 1000, -1}) {
    EXPECT_EQ(status_text(status), std::to_string(status) + " <unknown status code>") << status;
    EXPECT_TRUE(reason_phrase(status).empty()) << status;
  }
  EXPECT_EQ(status_text(599), "599 <unknown status code>");
}

// The ranges are inclusive at both ends and must not overlap, or a code would be counted twice.
// They add up to 63 codes.
TEST(StatusText, EveryRegisteredRangeHasAPhrase) {
  const auto covered = [](int status) { return !reason_phrase(status).empty(); };
  const std::vector<std::pair<int, int>> ranges = {{100, 103}, {200, 208}, {226, 226}, {300, 308},
                                                   {400, 418}, {421, 426}, {428, 429}, {431, 431},
                                                   {451, 451}, {500, 508}, {510, 511}};
  int count = 0;
  for (const auto& [first, last] : ranges) {
    for (int status = first; status <= last; ++status) {
      EXPECT_TRUE(covered(status)) << status;
      ++count;
    }
  }
  int total = 0;
  // The loop above showed that each listed code has a phrase, so equal totals mean that no other
  // code in the sweep has one.
  for (int status = 0; status < 1000; ++status) total += covered(status) ? 1 : 0;
  EXPECT_EQ(total, count);
}

}  // namespace
}  // namespace qm::net
