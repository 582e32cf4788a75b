#include "support/RegistryExport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "registry/RegistryKeyIo.h"

namespace tarvo::testing {

namespace {

void Export(HKEY key, const std::wstring& path, std::wstring& out) {
    out += L"[" + path + L"]\n";
    DWORD subkeys = 0, values = 0, maxKey = 0, maxName = 0, maxData = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &maxKey, nullptr, &values, &maxName, &maxData, nullptr, nullptr);
    std::vector<std::wstring> lines;
    for (DWORD i = 0; i < values; ++i) {
        std::wstring name(maxName + 1, L'\0');
        std::vector<BYTE> data(maxData + 1);
        DWORD nameLength = maxName + 1, size = maxData + 1, type = 0;
        if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) continue;
        name.resize(nameLength);
        std::wstring line = name + L" " + std::to_wstring(type) + L":";
        for (DWORD b = 0; b < size; ++b) {
            wchar_t hex[4];
            std::swprintf(hex, 4, L"%02x", data[b]);
            line += hex;
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    for (const std::wstring& line : lines) out += line + L"\n";
    std::vector<std::wstring> names;
    for (DWORD i = 0; i < subkeys; ++i) {
        std::wstring name(maxKey + 1, L'\0');
        DWORD length = maxKey + 1;
        if (RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
            names.push_back(name.substr(0, length));
        }
    }
    std::sort(names.begin(), names.end());
    for (const std::wstring& name : names) {
        registry::UniqueRegKey child;
        if (RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, child.Put()) == ERROR_SUCCESS) {
            Export(child.Get(), path + L"\\" + name, out);
        } else {
            out += L"[" + path + L"\\" + name + L"] unreadable\n";
        }
    }
}

}  // namespace

std::wstring ExportTree(HKEY root, const std::wstring& path) {
    registry::UniqueRegKey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return L"<missing>";
    std::wstring out;
    Export(key.Get(), path, out);
    return out;
}

std::wstring ExportSandbox() {
    return L"HKLM\n" + ExportTree(HKEY_LOCAL_MACHINE) + L"HKCU\n" + ExportTree(HKEY_CURRENT_USER) + L"HKCR\n" +
           ExportTree(HKEY_CLASSES_ROOT);
}

}  // namespace tarvo::testing
