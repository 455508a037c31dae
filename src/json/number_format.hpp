#pragma once

#include <string>

namespace qm::json {

// Appends a finite double in its shortest round-trip decimal form: plain notation for
// magnitudes from 1e-5 up to 1e16 ("50.0", "0.001", "1234.5"), otherwise scientific with a
// bare exponent ("1e16", "1.5e-7"). An integral value keeps ".0". Callers handle non-finite.
void append_f64(std::string& out, double value);

}  // namespace qm::json
