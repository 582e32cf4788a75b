#include "repairs/RepairOptions.h"

#include <windows.h>

namespace tarvo::repairs {

namespace {

bool SameName(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

std::optional<int> OptionNumber(std::wstring_view token) {
    // Plain decimal digits without a leading zero, so "07" or "+7" is not taken for an option.
    if (!token.empty() && token.size() <= 2 && token[0] != L'0' &&
        token.find_first_not_of(L"0123456789") == std::wstring_view::npos) {
        const int number = token.size() == 1 ? token[0] - L'0' : (token[0] - L'0') * 10 + (token[1] - L'0');
        if (number <= kOptionCount) return number;
        return std::nullopt;
    }
    for (const RepairOption& option : kRepairOptions) {
        if (SameName(token, option.name)) return option.number;
    }
    return std::nullopt;
}

}  // namespace tarvo::repairs
