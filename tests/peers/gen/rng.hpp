#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qm::peers::gen {

// A small deterministic generator, so that the same seed gives the same data on every
// machine and every standard library.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next();
  // Uniform in [low, high].
  int between(int low, int high);
  // Uniform in [low, high).
  double real(double low, double high);
  bool chance(double probability);

  template <typename T>
  const T& pick(std::span<const T> items) {
    return items[static_cast<std::size_t>(next() % items.size())];
  }

 private:
  std::uint64_t state_;
};

// A stable 64-bit hash of a text, for seeds derived from names and ids.
std::uint64_t hash_text(std::string_view text, std::uint64_t salt = 0);

}  // namespace qm::peers::gen
