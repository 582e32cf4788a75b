#pragma once
// Small wrappers over the registry W functions that cRegistry's operations share: the key handle's
// owner, open, create, read a value's raw bytes safely, list a key's direct subkeys.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "host/UniqueHandle.h"
#include "host/Variant.h"

namespace tarvo::registry {

struct RegKeyTraits {
    using Handle = HKEY;
    static Handle Invalid() noexcept { return nullptr; }
    static bool Close(Handle h) noexcept { return RegCloseKey(h) == ERROR_SUCCESS; }
};
using UniqueRegKey = host::UniqueHandle<RegKeyTraits>;

// Opens `path` below `parent`; an empty handle when the open fails.
UniqueRegKey OpenKey(HKEY parent, const std::wstring& path, REGSAM access);
// Creates every missing key of `path` with the default security and opens the last with full access.
UniqueRegKey CreateKeyPath(HKEY parent, const std::wstring& path);

struct RawValue {
    DWORD type = REG_NONE;
    host::ByteArray data;
};
// The stored type and bytes of a value, or nothing when it cannot be read. Re-queries when the value
// grew between the sizing call and the data call, so the buffer always matches the data.
std::optional<RawValue> QueryRawValue(HKEY key, const std::wstring& name);

// The names of the direct subkeys, in enumeration order, collected before the caller changes anything.
std::vector<std::wstring> SubkeyNames(HKEY key);

// Opens `path` below `parent` without following a registry link at its last component: a link is
// opened as the key it is, with no subkeys of its own, so a walk that opens every key this way lists a
// link but never enters it. Links on the way to the last component (CurrentControlSet) are followed.
// 0 or the platform's error code; `key` is empty on failure.
LSTATUS OpenKeyNoFollow(HKEY parent, const std::wstring& path, REGSAM access, UniqueRegKey& key);

// Whether the key at `path` (its last component not followed) is a registry link: a
// SymbolicLinkValue of type REG_LINK.
bool IsRegistryLink(HKEY root, const std::wstring& path);

// Deletes the key behind an open handle (opened with DELETE; it must have no subkeys). Opened without
// following a link, that is the link itself, never its target: RegDeleteKey would open the name again
// and follow the link. 0 or a Win32 error code.
LSTATUS DeleteOpenKey(HKEY key);

}  // namespace tarvo::registry
