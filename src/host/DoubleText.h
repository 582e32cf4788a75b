#pragma once
// Doubles as text in the "C" locale, without the standard library's floating-point tables.

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::host {

// The shortest text that reads back as the same double, written as std::to_chars writes it: fixed
// notation unless the exponent form is shorter ("1.5", "0.1", "100", "1e+20", "-0", "inf", "nan").
std::wstring DoubleText(double value);

// The whole of `text` as a double, or nothing: no blanks, no leading '+', no hexadecimal form, and a
// value that does not fit a double is refused (as std::from_chars refuses it).
std::optional<double> ParseDouble(std::string_view text);

}  // namespace tarvo::host
