// cRegistry: reading, writing and renaming values.
#include <optional>

#include "host/RegistryError.h"
#include "registry/Key.h"
#include "registry/ValueCodec.h"
#include "registry/cRegistry.h"

namespace tarvo::registry {

host::Variant cRegistry::Value() {
    HKEY root = ToHkey(classKey_);
    UniqueRegKey remote;
    if (!machine_.empty()) {
        if (RegConnectRegistryW(machine_.c_str(), root, remote.Put()) != ERROR_SUCCESS) return default_;
        root = remote.Get();
    }
    const UniqueRegKey key = OpenKey(root, sectionKey_, KEY_QUERY_VALUE);
    if (!key) return default_;
    const std::optional<RawValue> raw = QueryRawValue(key.Get(), valueKey_);
    if (!raw) return default_;
    host::Variant result = DecodeValue(raw->type, raw->data);
    valueType_ = raw->type;
    return result;
}

void cRegistry::RaiseSetValueFailure(const host::Variant& value) const {
    throw host::RegistryError(kErrSetValue, ErrorSource(),
                              L"Failed to set registry value Key: '" + KeyDescription() + L"',Key: '" + valueKey_ +
                                  L"' to value: '" + value.TextForm() + L"'");
}

void cRegistry::Value(const host::Variant& value) {
    const UniqueRegKey key = CreateKeyPath(ToHkey(classKey_), sectionKey_);
    if (!key) {
        throw host::RegistryError(kErrCreateOrDelete, ErrorSource(),
                                  L"Failed to set registry value Key: '" + KeyDescription() + L"',Key: '" + valueKey_);
    }
    const EncodedValue encoded = EncodeValue(valueType_, value);
    switch (encoded.outcome) {
    case EncodedValue::Outcome::Skip: return;
    case EncodedValue::Outcome::NotBytes:
        // Raised without a description of its own: the host's generic text, the class as its source.
        throw host::RegistryError(kErrCreateOrDelete, ErrorSource(), L"Application-defined or object-defined error");
    case EncodedValue::Outcome::Refused: RaiseSetValueFailure(value);
    case EncodedValue::Outcome::Write: break;
    }
    if (Key(key.Get()).Write(valueKey_, encoded.type, encoded.data) != ERROR_SUCCESS) RaiseSetValueFailure(value);
}

bool cRegistry::RenameValueKey(const std::wstring& vKeyName, const std::wstring& newVKeyName) {
    // The stored bytes and type are copied as they are: a read through Value() would lose what
    // makes REG_MULTI_SZ and REG_EXPAND_SZ values what they are.
    Key key;
    RawValue raw;
    if (Key(ToHkey(classKey_)).Open(sectionKey_, KEY_ALL_ACCESS, key, LastLink::Follow) != ERROR_SUCCESS ||
        key.Read(vKeyName, raw) != ERROR_SUCCESS) {
        return false;
    }
    const bool sameName = CompareStringOrdinal(vKeyName.c_str(), static_cast<int>(vKeyName.size()), newVKeyName.c_str(),
                                               static_cast<int>(newVKeyName.size()), TRUE) == CSTR_EQUAL;
    if (!sameName) {
        if (key.Write(newVKeyName, raw.type, raw.data) != ERROR_SUCCESS) return false;
        if (key.DeleteValue(vKeyName) != ERROR_SUCCESS) {
            key.DeleteValue(newVKeyName);  // keep one copy only: the original
            return false;
        }
    }
    valueKey_ = newVKeyName;
    valueType_ = raw.type;
    return true;
}

}  // namespace tarvo::registry
