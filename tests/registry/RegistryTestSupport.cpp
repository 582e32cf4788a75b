#include "RegistryTestSupport.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "host/AppIdentity.h"
#include "host/TextCodec.h"

namespace tarvo::testing {

namespace {

host::UniqueRegKey Create(HKEY root, const std::wstring& path) {
    host::UniqueRegKey key;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot seed a registry key");
    }
    return key;
}

}  // namespace

void SeedKey(HKEY root, const std::wstring& path) { Create(root, path); }

void SeedValue(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const host::ByteArray& data) {
    const host::UniqueRegKey key = Create(root, path);
    if (RegSetValueExW(key.Get(), name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot seed a registry value");
    }
}

void SeedText(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(text.c_str());
    SeedValue(root, path, name, REG_SZ, host::ByteArray(first, first + (text.size() + 1) * sizeof(wchar_t)));
}

bool KeyPresent(HKEY root, const std::wstring& path) {
    host::UniqueRegKey key;
    return RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, key.Put()) == ERROR_SUCCESS;
}

namespace {

// RegQueryValueExW or, with `ansi`, RegQueryValueExA: the raw bytes either one returns.
std::optional<StoredValue> Query(HKEY root, const std::wstring& path, const std::wstring& name, bool ansi) {
    host::UniqueRegKey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return std::nullopt;
    const std::string ansiName = host::ToAnsi(name);
    StoredValue value;
    const auto query = [&](BYTE* data, DWORD* size) {
        return ansi ? RegQueryValueExA(key.Get(), ansiName.c_str(), nullptr, &value.type, data, size)
                    : RegQueryValueExW(key.Get(), name.c_str(), nullptr, &value.type, data, size);
    };
    DWORD size = 0;
    if (query(nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    value.data.resize(size + 1);
    if (query(value.data.data(), &size) != ERROR_SUCCESS) return std::nullopt;
    value.data.resize(size);
    return value;
}

}  // namespace

std::optional<StoredValue> ReadStored(HKEY root, const std::wstring& path, const std::wstring& name) {
    return Query(root, path, name, false);
}

std::optional<StoredValue> ReadStoredAnsi(HKEY root, const std::wstring& path, const std::wstring& name) {
    return Query(root, path, name, true);
}

namespace {

StoredValue OrFail(std::optional<StoredValue> value, const std::wstring& name) {
    if (value) return *value;
    ADD_FAILURE() << "the value is missing: " << ::testing::PrintToString(name);
    return {};
}

}  // namespace

StoredValue StoredOrFail(HKEY root, const std::wstring& path, const std::wstring& name) {
    return OrFail(ReadStored(root, path, name), name);
}

StoredValue StoredAnsiOrFail(HKEY root, const std::wstring& path, const std::wstring& name) {
    return OrFail(ReadStoredAnsi(root, path, name), name);
}

host::ByteArray Bytes(const std::string& text) { return host::ByteArray(text.begin(), text.end()); }

std::wstring ClassSource() { return host::ExecutableBaseName() + L".cRegistry"; }

}  // namespace tarvo::testing
