#pragma once
// Small wrappers over the registry W functions that cRegistry's operations share: open, create,
// read a value's raw bytes safely, list a key's direct subkeys.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "host/UniqueHandle.h"
#include "host/Variant.h"

namespace tarvo::registry {

// Opens `path` below `parent`; an empty handle when the open fails.
host::UniqueRegKey OpenKey(HKEY parent, const std::wstring& path, REGSAM access);
// Creates every missing key of `path` with the default security and opens the last with full access.
host::UniqueRegKey CreateKeyPath(HKEY parent, const std::wstring& path);

struct RawValue {
    DWORD type = REG_NONE;
    host::ByteArray data;
};
// The stored type and bytes of a value, or nothing when it cannot be read. Re-queries when the value
// grew between the sizing call and the data call, so the buffer always matches the data.
std::optional<RawValue> QueryRawValue(HKEY key, const std::wstring& name);

// The names of the direct subkeys, in enumeration order, collected before the caller changes anything.
std::vector<std::wstring> SubkeyNames(HKEY key);

}  // namespace tarvo::registry
