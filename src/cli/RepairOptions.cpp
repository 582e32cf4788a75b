#include "cli/RepairOptions.h"

#include <windows.h>

namespace tarvo::cli {

namespace {

constexpr RepairOption kOptions[] = {
    {1, L"usb-devices"},      {2, L"autorun"},         {3, L"file-types"},     {4, L"usb-drives"},
    {5, L"usb-storage"},      {6, L"task-manager"},    {7, L"command-prompt"}, {8, L"hidden-files"},
    {9, L"tcpip"},            {10, L"registry-editor"}, {11, L"winsock"},       {12, L"folder-options"},
    {13, L"safe-mode"},       {14, L"check-disk"},     {15, L"program-files"}, {16, L"lock-workstation"},
    {17, L"display"},         {18, L"drives"},
};
static_assert(std::size(kOptions) == kOptionCount);

bool SameName(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

std::span<const RepairOption> RepairOptions() { return kOptions; }

std::wstring_view OptionName(int number) {
    return number >= 1 && number <= kOptionCount ? kOptions[number - 1].name : std::wstring_view();
}

std::optional<int> OptionNumber(std::wstring_view token) {
    // Plain decimal digits without a leading zero, so "07" or "+7" is not taken for an option.
    if (!token.empty() && token.size() <= 2 && token[0] != L'0' &&
        token.find_first_not_of(L"0123456789") == std::wstring_view::npos) {
        const int number = token.size() == 1 ? token[0] - L'0' : (token[0] - L'0') * 10 + (token[1] - L'0');
        if (number <= kOptionCount) return number;
        return std::nullopt;
    }
    for (const RepairOption& option : kOptions) {
        if (SameName(token, option.name)) return option.number;
    }
    return std::nullopt;
}

}  // namespace tarvo::cli
