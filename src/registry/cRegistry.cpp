// cRegistry: construction, addressing helpers, key existence and creation, value deletion.
#include "registry/cRegistry.h"

#include "host/AppIdentity.h"
#include "host/RegistryError.h"
#include "registry/RegistryKeyIo.h"

namespace tarvo::registry {

cRegistry::cRegistry(host::MessageBoxes& boxes, SecurityPlatform& platform) : boxes_(&boxes), platform_(&platform) {}

std::wstring cRegistry::ErrorSource() { return host::ExecutableBaseName() + L".cRegistry"; }

std::wstring cRegistry::KeyDescription() const {
    return std::to_wstring(static_cast<std::int32_t>(classKey_)) + L"',Section: '" + sectionKey_;
}

void cRegistry::Machine(const std::wstring& machine) {
    if (machine.size() <= 2) {
        machine_.clear();
    } else {
        machine_ = machine.starts_with(L"\\\\") ? machine : L"\\\\" + machine;
    }
}

bool cRegistry::KeyExists() const {
    return static_cast<bool>(OpenKey(ToHkey(classKey_), sectionKey_, KEY_QUERY_VALUE));
}

bool cRegistry::CreateKey() {
    if (!CreateKeyPath(ToHkey(classKey_), sectionKey_)) {
        throw host::RegistryError(kErrCreateOrDelete, ErrorSource(), L"Failed to create registry Key: '" + sectionKey_);
    }
    return true;
}

bool cRegistry::DeleteValue() {
    const UniqueRegKey key = OpenKey(ToHkey(classKey_), sectionKey_, KEY_ALL_ACCESS);
    if (!key) {
        throw host::RegistryError(kErrCreateOrDelete, ErrorSource(),
                                  L"Failed to open key '" + KeyDescription() + L"' for delete access");
    }
    if (RegDeleteValueW(key.Get(), valueKey_.c_str()) != ERROR_SUCCESS) {
        throw host::RegistryError(kErrCreateOrDelete, ErrorSource(),
                                  L"Failed to delete registry Key: '" + KeyDescription() + L"',Key: '" + valueKey_);
    }
    return true;
}

host::Variant cRegistry::ValueEx(RegistryRoot classKey, const std::wstring& sectionKey, const std::wstring& valueKey,
                                 RegistryValueType valueType, const host::Variant& defaultValue) {
    ClassKey(classKey);
    SectionKey(sectionKey);
    ValueKey(valueKey);
    ValueType(valueType);
    Default(defaultValue);
    return Value();
}

void cRegistry::ValueEx(RegistryRoot classKey, const std::wstring& sectionKey, const std::wstring& valueKey,
                        RegistryValueType valueType, const host::Variant& defaultValue, const host::Variant& newValue) {
    ClassKey(classKey);
    SectionKey(sectionKey);
    ValueKey(valueKey);
    ValueType(valueType);
    Default(defaultValue);
    // An empty text written as REG_SZ stands for "write the default".
    if (valueType_ == REG_SZ && newValue.TextForm().empty()) {
        Value(default_);
    } else {
        Value(newValue);
    }
}

}  // namespace tarvo::registry
