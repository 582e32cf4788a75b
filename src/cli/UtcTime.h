#pragma once
// Times as the command line prints them: ISO 8601 in UTC to the second, "2026-12-07T13:26:17Z".
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::cli {

std::wstring IsoUtcText(const SYSTEMTIME& utc);
std::wstring IsoUtcNow();

// A journal's "2026-12-07 10:15:00 UTC" as "2026-12-07T10:15:00Z"; nothing for any other text.
std::optional<std::wstring> IsoFromJournalTime(std::wstring_view text);

}  // namespace tarvo::cli
