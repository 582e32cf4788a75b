/*
 * Walks a key depth first: it adds the key's path, then a line for each of its values, then does
 * the same for each subkey. ExportRoots runs this walk over HKLM and then HKCU into one list, so
 * the order of enumeration is lost and only the sorted result matters.
 */
#pragma once
// Everything below a root as sorted lines, "key" for each key and "key : name = type:hex" for each
// value, so two states of the registry compare byte for byte.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "journal/JsonLine.h"
#include "registry/RegistryKeyIo.h"

namespace tarvo::testing {

inline void ExportKey(HKEY key, const std::wstring& path, std::vector<std::wstring>& lines) {
    lines.push_back(path);
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384] = {};
        DWORD length = 16384;
        // The length goes in as a count of characters. 16384 is room for the longest value name
        // plus its terminator, and on return the length leaves the terminator out. The loop ends
        // at the first failure, which is normally the end of the values.
        if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const auto raw = registry::QueryRawValue(key, std::wstring(name, length));
        lines.push_back(path + L" : " + std::wstring(name, length) + L" = " +
                        (raw ? std::to_wstring(raw->type) + L":" + journal::ToHex(raw->data) : L"unreadable"));
    }
    for (const std::wstring& child : registry::SubkeyNames(key)) {
        host::UniqueRegKey opened;
        // REG_OPTION_OPEN_LINK opens a link key itself, not its target, so the walk never goes
        // through a link into another branch. A key that will not open gets one marker line, and
        // its subtree is skipped.
        if (RegOpenKeyExW(key, child.c_str(), REG_OPTION_OPEN_LINK, KEY_READ, opened.Put()) != ERROR_SUCCESS) {
            lines.push_back(path + L"\\" + child + L" (unreadable)");
            continue;
        }
        ExportKey(opened.Get(), path + L"\\" + child, lines);
    }
}

inline std::vector<std::wstring> ExportRoots() {
    std::vector<std::wstring> lines;
    ExportKey(HKEY_LOCAL_MACHINE, L"HKLM", lines);
    ExportKey(HKEY_CURRENT_USER, L"HKCU", lines);
    // The order ignores case, so a key differing from a sibling only in case sorts beside it in
    // either state.
    std::sort(lines.begin(), lines.end(), [](const std::wstring& a, const std::wstring& b) {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    });
    return lines;
}

}  // namespace tarvo::testing
