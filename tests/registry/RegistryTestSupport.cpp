#include "RegistryTestSupport.h"

#include <gtest/gtest.h>

#include "host/AppIdentity.h"
#include "host/TextCodec.h"

namespace tarvo::testing {

void SeedValue(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const host::ByteArray& data) {
    WriteValue(root, path, name, type, data.data(), static_cast<DWORD>(data.size()));
}

namespace {

// RegQueryValueExW or, with `ansi`, RegQueryValueExA: the raw bytes either one returns.
std::optional<StoredValue> Query(HKEY root, const std::wstring& path, const std::wstring& name, bool ansi) {
    registry::UniqueRegKey key;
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

// A missing value fails the test and reads as an empty one.
StoredValue OrFail(std::optional<StoredValue> value, const std::wstring& name) {
    if (!value) ADD_FAILURE() << "the value is missing: " << ::testing::PrintToString(name);
    return value.value_or(StoredValue{});
}

}  // namespace

std::optional<StoredValue> ReadStored(HKEY root, const std::wstring& path, const std::wstring& name) {
    return Query(root, path, name, false);
}

StoredValue StoredOrFail(HKEY root, const std::wstring& path, const std::wstring& name) {
    return OrFail(Query(root, path, name, false), name);
}

StoredValue StoredAnsiOrFail(HKEY root, const std::wstring& path, const std::wstring& name) {
    return OrFail(Query(root, path, name, true), name);
}

host::ByteArray Bytes(const std::string& text) { return host::ByteArray(text.begin(), text.end()); }

std::wstring ClassSource() { return host::ExecutableBaseName() + L".cRegistry"; }

}  // namespace tarvo::testing
