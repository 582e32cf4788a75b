#pragma once
// registry::Key: one open key and what is done through it; the code above src/registry reaches the
// registry through it. A key is opened relative to its parent and, unless asked, never through a
// registry link at its last component (a link opens as itself), and it is deleted through its own
// handle. It holds nothing but its handle: its own, or a borrowed root or key a walk holds open.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "host/Variant.h"
#include "registry/RegistryKeyIo.h"

namespace tarvo::registry {

struct KeyInfo {
    std::wstring keyClass;
    DWORD subkeys = 0;
    DWORD values = 0;
    DWORD longestValueName = 0;  // characters without the NUL; the data in bytes
    DWORD longestValueData = 0;
};

struct NamedValue {
    std::wstring name;
    DWORD type = REG_NONE;
    host::ByteArray data;
};

// At a path's last component: open a registry link itself, or the key it points to.
enum class LastLink { Open, Follow };

class Key {
public:
    Key() = default;
    explicit Key(HKEY borrowed) noexcept : handle_(borrowed) {}
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    HKEY Get() const noexcept { return handle_; }

    // Opens `path` below this key into `key`. 0 or the platform's code; `key` is empty on failure.
    LSTATUS Open(const std::wstring& path, REGSAM access, Key& key, LastLink last = LastLink::Open) const;
    // What opening `path` gives (the key is closed again): whether it is there and may be opened so.
    LSTATUS TryOpen(const std::wstring& path, REGSAM access, LastLink last = LastLink::Open) const {
        Key probe;
        return Open(path, access, probe, last);
    }
    // Opens `path`, following links, and creates what is missing of it; a key it makes gets `keyClass`
    // and `options` (REG_OPTION_VOLATILE, REG_OPTION_CREATE_LINK).
    LSTATUS Create(const std::wstring& path, REGSAM access, Key& key, const std::wstring& keyClass = {},
                   DWORD options = REG_OPTION_NON_VOLATILE) const;
    // Deletes this key (opened with DELETE, without subkeys); a link opened as itself goes, never its target.
    LSTATUS Delete() const { return DeleteOpenKey(handle_); }

    std::optional<KeyInfo> Info() const;
    std::vector<std::wstring> SubkeyNames() const { return registry::SubkeyNames(handle_); }
    // Every value in enumeration order, read into buffers of the sizes `info` (this key's) gives; one
    // that grew meanwhile is read again by name. Nothing when one cannot be read.
    std::optional<std::vector<NamedValue>> Values(const KeyInfo& info) const;
    // A value's stored type and bytes, whatever their size. 0 or the platform's code.
    LSTATUS Read(const std::wstring& name, RawValue& value) const;
    LSTATUS Write(const std::wstring& name, DWORD type, const host::ByteArray& data) const {
        return RegSetValueExW(handle_, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    }
    LSTATUS DeleteValue(const std::wstring& name) const { return RegDeleteValueW(handle_, name.c_str()); }

    // Owner, group and DACL as a self-relative descriptor; empty when they cannot be read.
    host::ByteArray Security() const;
    // Puts them back (the DACL alone when the owner may not be set). True on success.
    bool SetSecurity(const host::ByteArray& descriptor) const;

private:
    LSTATUS Adopt(LSTATUS status);  // after the platform filled owned_

    UniqueRegKey owned_;
    HKEY handle_ = nullptr;
};

}  // namespace tarvo::registry
