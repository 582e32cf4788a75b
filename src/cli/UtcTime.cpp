#include "cli/UtcTime.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace tarvo::cli {

std::wstring IsoUtcText(const SYSTEMTIME& utc) {
    wchar_t text[32] = {};
    swprintf(text, std::size(text), L"%04u-%02u-%02uT%02u:%02u:%02uZ", utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute,
             utc.wSecond);
    return text;
}

std::wstring IsoUtcNow() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    return IsoUtcText(now);
}

std::optional<std::wstring> IsoFromJournalTime(std::wstring_view text) {
    // "YYYY-MM-DD HH:MM:SS UTC": digits where the pattern has 9.
    constexpr std::wstring_view kPattern = L"9999-99-99 99:99:99 UTC";
    if (text.size() != kPattern.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= L'0' && text[i] <= L'9';
        if (kPattern[i] == L'9' ? !digit : text[i] != kPattern[i]) return std::nullopt;
    }
    return std::wstring(text.substr(0, 10)) + L"T" + std::wstring(text.substr(11, 8)) + L"Z";
}

}  // namespace tarvo::cli
