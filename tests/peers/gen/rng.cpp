/*
 * Draws repeatable pseudo-random numbers with SplitMix64, and hashes texts into seeds with FNV-1a
 * followed by one draw to mix the bits.
 */
#include "peers/gen/rng.hpp"

namespace qm::peers::gen {

std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int Rng::between(int low, int high) {
  // An empty or one-value range returns without drawing, so the sequence does not advance.
  if (high <= low) return low;
  const auto span = static_cast<std::uint64_t>(high - low) + 1;
  return low + static_cast<int>(next() % span);
}

double Rng::real(double low, double high) {
  // The top 53 bits fit a double exactly, which keeps the unit below 1.
  const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
  return low + (high - low) * unit;
}

bool Rng::chance(double probability) {
  return real(0.0, 1.0) < probability;
}

std::uint64_t hash_text(std::string_view text, std::uint64_t salt) {
  std::uint64_t hash = 0xCBF29CE484222325ULL ^ salt;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001B3ULL;
  }
  Rng mix(hash);
  return mix.next();
}

}  // namespace qm::peers::gen
