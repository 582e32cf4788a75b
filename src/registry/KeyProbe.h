#pragma once
// Read-only looks at a value or a key tree, for the repairs' checks: each opens its key as itself (a
// registry link at the last component is not followed) and changes nothing.
#include <windows.h>

#include <cstddef>
#include <string>

#include "registry/RegistryKeyIo.h"

namespace tarvo::registry {

struct ValueProbe {
    LSTATUS status = ERROR_FILE_NOT_FOUND;  // 0: read; not found: the key or the value is missing
    RawValue value;                         // when read
};
ValueProbe ProbeValue(HKEY root, const std::wstring& key, const std::wstring& name);

struct TreeCount {
    LSTATUS status = ERROR_SUCCESS;  // of opening the start key; a missing key counts nothing
    std::size_t keys = 0;
    std::size_t values = 0;
    std::size_t unreadable = 0;  // keys below the start whose subkeys or values could not be read
};
// The keys and values a delete of `key` and everything below it would remove (one KeyTreeWalk).
TreeCount CountKeyTree(HKEY root, const std::wstring& key);

}  // namespace tarvo::registry
