#pragma once

// Hand-made ustar archives, for members that no well-behaved tar would write (absolute names,
// "..", links pointing out, devices) and for damaged headers.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm::updater::testing {

struct TarItem {
  std::string name;
  char type = '0';
  std::string data;
  std::string link;
  unsigned mode = 0644;
};

std::string make_tar(const std::vector<TarItem>& items);
std::string gzip(std::string_view bytes);

}  // namespace qm::updater::testing
