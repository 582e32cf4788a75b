#include "host/DoubleText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tarvo::host {

namespace {

constexpr int kMaxDigits = 17;  // always enough for a double to read back exactly

struct DecimalForm {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros, except "0" itself
    int exponent = 0;    // of the first digit: value = d.ddd x 10^exponent
};

// The fewest significant digits that read back as `value` (a finite double).
DecimalForm ShortestDigits(double value) {
    char text[40] = {};
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
        if (digits == kMaxDigits || std::strtod(text, nullptr) == value) break;
    }
    // text is "[-]d[.ddd]e(+|-)xx"
    DecimalForm form;
    const char* p = text;
    if (*p == '-') {
        form.negative = true;
        ++p;
    }
    for (; *p != 'e'; ++p) {
        if (*p != '.') form.digits += *p;
    }
    form.exponent = std::atoi(p + 1);
    while (form.digits.size() > 1 && form.digits.back() == '0') form.digits.pop_back();
    return form;
}

std::string FixedText(double value, const DecimalForm& form) {
    const int count = static_cast<int>(form.digits.size());
    if (form.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-form.exponent - 1), '0') + form.digits;
    if (form.exponent >= count - 1) {
        // A whole number is written with all its digits, exactly (as "%.0f" writes it), not padded with zeros.
        char text[320] = {};
        std::snprintf(text, sizeof text, "%.0f", std::fabs(value));
        return text;
    }
    return form.digits.substr(0, static_cast<std::size_t>(form.exponent) + 1) + "." +
           form.digits.substr(static_cast<std::size_t>(form.exponent) + 1);
}

std::string ExponentText(const DecimalForm& form) {
    std::string text = form.digits.substr(0, 1);
    if (form.digits.size() > 1) text += "." + form.digits.substr(1);
    char exponent[8] = {};
    std::snprintf(exponent, sizeof exponent, "e%c%02d", form.exponent < 0 ? '-' : '+', std::abs(form.exponent));
    return text + exponent;
}

}  // namespace

std::wstring DoubleText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? L"-nan" : L"nan";
    if (std::isinf(value)) return value < 0 ? L"-inf" : L"inf";
    const DecimalForm form = ShortestDigits(value);
    const std::string fixed = FixedText(value, form);
    const std::string exponent = ExponentText(form);
    const std::string& shorter = exponent.size() < fixed.size() ? exponent : fixed;
    return (form.negative ? L"-" : L"") + std::wstring(shorter.begin(), shorter.end());
}

std::optional<double> ParseDouble(std::string_view text) {
    if (text.empty() || text.front() == '+' || text.find_first_of(" \t\r\n\v\fxXpP") != std::string_view::npos) return std::nullopt;
    const std::string terminated(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(terminated.c_str(), &end);
    if (end != terminated.c_str() + terminated.size()) return std::nullopt;
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;  // too large, or too small to be kept
    return value;
}

}  // namespace tarvo::host
