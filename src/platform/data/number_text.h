// Numbers as text, read and written the same under every locale: a host that sets a
// decimal-comma locale (a JVM under de_DE) must not change what a file or a command means.
// Built on the C library's own conversions, run under the "C" locale of the calling thread,
// so the reading is correctly rounded and the printing reads back to the same number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The whole of `text` as a decimal number: an optional sign, digits with an optional '.'
// (at least one digit), an optional exponent ("e-3"); or "inf", "infinity", "nan" in any case.
// Nothing else: no blanks, no hexadecimal, no ',' whatever the locale says. A number too large
// for the type reads as an infinity of its sign, one too small as zero or a denormal; callers
// that need a finite number check.
std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

// The shortest text ("0.1", "-2.5e+20", "384") that parseDouble/parseFloat reads back to the
// same value; "nan", "inf", "-inf" for the others.
std::string formatDouble(double v);
std::string formatFloat(float v);

}  // namespace eng
