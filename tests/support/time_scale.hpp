#pragma once

// Deadlines of the tests that wait for another thread or process. A deadline only bounds a test
// that is failing anyway, so it is generous: a machine loaded to twice its cores must still
// pass. QM_TEST_TIME_SCALE (a number, at least 1) stretches every deadline further.
#include <chrono>
#include <cstdlib>

namespace qm::testing_support {

inline double time_scale() {
  static const double scale = [] {
    const char* text = std::getenv("QM_TEST_TIME_SCALE");
    if (text == nullptr) return 1.0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text && value >= 1.0 && value <= 1000.0 ? value : 1.0;
  }();
  return scale;
}

// `limit` stretched by the time scale.
template <class Rep, class Period>
std::chrono::milliseconds scaled(std::chrono::duration<Rep, Period> limit) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit);
  return std::chrono::milliseconds(
      static_cast<std::chrono::milliseconds::rep>(static_cast<double>(ms.count()) * time_scale()));
}

}  // namespace qm::testing_support
