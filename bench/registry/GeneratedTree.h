#pragma once
// A generated key tree for the registry benchmarks: 10,000 keys below HKCU\<name>, breadth first
// with five children per key (depth up to 6), each key holding a number and a text; and timing.
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "host/UniqueHandle.h"

namespace tarvo::bench {

inline constexpr int kKeys = 10000;
inline constexpr int kFanOut = 5;

// Breadth first below HKCU\`rootName`; every key holds a number and a text. Returns the key count.
inline int BuildTree(const std::wstring& rootName) {
    std::vector<std::wstring> level{rootName};
    int made = 0;
    host::UniqueRegKey root;
    RegCreateKeyExW(HKEY_CURRENT_USER, rootName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, root.Put(), nullptr);
    while (made < kKeys && !level.empty()) {
        std::vector<std::wstring> next;
        for (const std::wstring& parent : level) {
            for (int child = 0; child < kFanOut && made < kKeys; ++child, ++made) {
                const std::wstring path = parent + L"\\K" + std::to_wstring(child);
                host::UniqueRegKey key;
                RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr);
                const DWORD number = static_cast<DWORD>(made);
                RegSetValueExW(key.Get(), L"n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
                const wchar_t text[] = L"USBSTOR device";
                RegSetValueExW(key.Get(), L"t", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
                next.push_back(path);
            }
        }
        level = std::move(next);
    }
    return made;
}

template <typename Action>
inline double Milliseconds(Action action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline bool Exists(const std::wstring& path) {
    host::UniqueRegKey key;
    return RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, key.Put()) == ERROR_SUCCESS;
}

}  // namespace tarvo::bench
