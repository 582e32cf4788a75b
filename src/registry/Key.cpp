#include "registry/Key.h"

#include <algorithm>

namespace tarvo::registry {

constexpr SECURITY_INFORMATION kSecurityParts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

LSTATUS Key::Adopt(LSTATUS status) {
    if (status != ERROR_SUCCESS) owned_.Release();  // never close what a failed call left there
    handle_ = owned_.Get();
    return status;
}

LSTATUS Key::Open(const std::wstring& path, REGSAM access, Key& key, LastLink last) const {
    const DWORD options = last == LastLink::Open ? REG_OPTION_OPEN_LINK : 0;
    return key.Adopt(RegOpenKeyExW(handle_, path.c_str(), options, access, key.owned_.Put()));
}

LSTATUS Key::Create(const std::wstring& path, REGSAM access, Key& key, const std::wstring& keyClass, DWORD options) const {
    std::wstring className = keyClass;  // the platform takes a writable buffer
    return key.Adopt(RegCreateKeyExW(handle_, path.c_str(), 0, className.empty() ? nullptr : className.data(), options, access,
                                     nullptr, key.owned_.Put(), nullptr));
}

std::optional<KeyInfo> Key::Info() const {
    KeyInfo info;
    std::wstring keyClass(256, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD length = static_cast<DWORD>(keyClass.size());
        const LSTATUS status = RegQueryInfoKeyW(handle_, keyClass.data(), &length, nullptr, &info.subkeys, nullptr, nullptr,
                                                &info.values, &info.longestValueName, &info.longestValueData, nullptr, nullptr);
        if (status == ERROR_SUCCESS) {
            info.keyClass.assign(keyClass.data(), length);
            return info;
        }
        if (status != ERROR_MORE_DATA && status != ERROR_INSUFFICIENT_BUFFER) break;
        // A class name longer than any the system gives its keys. Windows says how long, Wine only
        // that it does not fit: the second try has room for the longest a key can have.
        keyClass.assign(32768, L'\0');
    }
    return std::nullopt;
}

std::optional<std::vector<NamedValue>> Key::Values(const KeyInfo& info) const {
    std::wstring name(info.longestValueName + 1, L'\0');
    host::ByteArray data(std::max<DWORD>(info.longestValueData, 1));
    std::vector<NamedValue> values;
    values.reserve(info.values);
    for (DWORD index = 0; index < info.values; ++index) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        const LSTATUS status = RegEnumValueW(handle_, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
        if (status == ERROR_MORE_DATA) {  // a value grew meanwhile: read it by name
            std::wstring longer(32768, L'\0');
            nameLength = static_cast<DWORD>(longer.size());
            if (RegEnumValueW(handle_, index, longer.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                return std::nullopt;
            }
            longer.resize(nameLength);
            RawValue raw;
            if (Read(longer, raw) != ERROR_SUCCESS) return std::nullopt;
            values.push_back({std::move(longer), raw.type, std::move(raw.data)});
            continue;
        }
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) return std::nullopt;
        values.push_back({std::wstring(name.data(), nameLength), type, host::ByteArray(data.begin(), data.begin() + dataSize)});
    }
    return values;
}

LSTATUS Key::Read(const std::wstring& name, RawValue& value) const {
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(handle_, name.c_str(), nullptr, &value.type, nullptr, &size);
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return status;
    for (;;) {
        // Never a null buffer: with one, the call would report success for data it did not copy.
        value.data.assign(std::max<DWORD>(size, 1), 0);
        DWORD got = size;
        status = RegQueryValueExW(handle_, name.c_str(), nullptr, &value.type, value.data.data(), &got);
        if (status != ERROR_MORE_DATA) {
            if (status == ERROR_SUCCESS) value.data.resize(std::min(got, size));
            return status;
        }
        size = std::max<DWORD>(got, size + 1);  // the value grew meanwhile
    }
}

// One call for the usual descriptor, which fits the first guess; a larger one is read at its size.
host::ByteArray Key::Security() const {
    DWORD size = 512;
    host::ByteArray bytes(size);
    LSTATUS status = RegGetKeySecurity(handle_, kSecurityParts, bytes.data(), &size);
    while (status == ERROR_INSUFFICIENT_BUFFER && size > bytes.size()) {
        bytes.resize(size);
        status = RegGetKeySecurity(handle_, kSecurityParts, bytes.data(), &size);
    }
    if (status != ERROR_SUCCESS) return {};
    bytes.resize(size);
    return bytes;
}

bool Key::SetSecurity(const host::ByteArray& descriptor) const {
    auto* bytes = const_cast<std::uint8_t*>(descriptor.data());
    return RegSetKeySecurity(handle_, kSecurityParts, bytes) == ERROR_SUCCESS ||
           RegSetKeySecurity(handle_, DACL_SECURITY_INFORMATION, bytes) == ERROR_SUCCESS;
}

}  // namespace tarvo::registry
