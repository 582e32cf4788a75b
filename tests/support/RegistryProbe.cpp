#include "support/RegistryProbe.h"

#include <stdexcept>
#include <vector>

#include "registry/RegistryKeyIo.h"

namespace tarvo::testing {

std::optional<RawValue> ReadRawValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    registry::UniqueRegKey handle;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, handle.Put()) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(handle.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::vector<BYTE> data(size + sizeof(wchar_t));
    if (RegQueryValueExW(handle.Get(), name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return std::nullopt;
    RawValue value;
    value.type = type;
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        value.number = *reinterpret_cast<const DWORD*>(data.data());
    } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
        value.text.assign(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
        while (!value.text.empty() && value.text.back() == L'\0') value.text.pop_back();
    }
    return value;
}

std::optional<DWORD> ReadDword(HKEY root, const std::wstring& key, const std::wstring& name) {
    const auto value = ReadRawValue(root, key, name);
    if (!value || value->type != REG_DWORD) return std::nullopt;
    return value->number;
}

std::optional<std::wstring> ReadString(HKEY root, const std::wstring& key, const std::wstring& name) {
    const auto value = ReadRawValue(root, key, name);
    if (!value || value->type != REG_SZ) return std::nullopt;
    return value->text;
}

bool RawKeyExists(HKEY root, const std::wstring& key) {
    registry::UniqueRegKey handle;
    return RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, handle.Put()) == ERROR_SUCCESS;
}

void WriteValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const void* data, DWORD size) {
    registry::UniqueRegKey handle;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, handle.Put(), nullptr) != ERROR_SUCCESS ||
        RegSetValueExW(handle.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot seed a registry value");
    }
}

void WriteKey(HKEY root, const std::wstring& key) {
    registry::UniqueRegKey created;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_READ, nullptr, created.Put(), nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot seed a key");
    }
}

void WriteDword(HKEY root, const std::wstring& key, const std::wstring& name, DWORD datum) {
    WriteValue(root, key, name, REG_DWORD, &datum, sizeof(datum));
}

void WriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& datum) {
    WriteValue(root, key, name, REG_SZ, datum.c_str(), static_cast<DWORD>((datum.size() + 1) * sizeof(wchar_t)));
}

}  // namespace tarvo::testing
