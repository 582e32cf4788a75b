#pragma once
// A text export of a registry tree (every key, every value with its type and bytes, in a stable
// order), so a test can tell that something changed nothing.
#include <windows.h>

#include <string>

namespace tarvo::testing {

// Keys sorted by name, values sorted by name; "<path>" lines for keys and "<path>\<name> type: hex" for values.
std::wstring ExportTree(HKEY root, const std::wstring& path = L"");

// HKLM, HKCU and HKCR together (the sandbox's three redirected roots).
std::wstring ExportSandbox();

}  // namespace tarvo::testing
