#pragma once
// Generated key trees for the registry benchmarks: 10,000 keys below HKCU\<name>, breadth first,
// each key holding a number and a text.
#include <windows.h>

#include <string>
#include <vector>

#include "registry/RegistryKeyIo.h"

namespace tarvo::bench {

inline constexpr int kKeys = 10000;

struct TreeShape {
    const char* name;
    int fanOut;       // children per key, breadth first
    int chainLength;  // each child starts a chain this long (1: a plain tree)
};
inline constexpr TreeShape kBushyTree{"fan-out 5, depth 6", 5, 1};

inline registry::UniqueRegKey CreateBelow(HKEY parent, const std::wstring& name) {
    registry::UniqueRegKey key;
    RegCreateKeyExW(parent, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr);
    return key;
}

// Builds the shape below HKCU\`rootName`; every key holds a number and a text. Returns the key count.
inline int BuildTree(const std::wstring& rootName, const TreeShape& shape = kBushyTree) {
    std::vector<std::wstring> level{rootName};
    int made = 0;
    CreateBelow(HKEY_CURRENT_USER, rootName);
    while (made < kKeys && !level.empty()) {
        std::vector<std::wstring> next;
        for (const std::wstring& parent : level) {
            for (int child = 0; child < shape.fanOut && made < kKeys; ++child) {
                std::wstring path = parent + L"\\K" + std::to_wstring(child);
                registry::UniqueRegKey key = CreateBelow(HKEY_CURRENT_USER, path);
                for (int link = 0;; ++link) {
                    const DWORD number = static_cast<DWORD>(made++);
                    RegSetValueExW(key.Get(), L"n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
                    const wchar_t text[] = L"USBSTOR device";
                    RegSetValueExW(key.Get(), L"t", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
                    if (link + 1 >= shape.chainLength || made >= kKeys) break;
                    key = CreateBelow(key.Get(), L"C");
                    path += L"\\C";
                }
                next.push_back(path);
            }
        }
        level = std::move(next);
    }
    return made;
}

inline bool Exists(const std::wstring& path) {
    registry::UniqueRegKey key;
    return RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, key.Put()) == ERROR_SUCCESS;
}

}  // namespace tarvo::bench
