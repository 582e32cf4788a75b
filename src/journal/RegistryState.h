#pragma once
// What the journal reads of the registry around a change: a value's state, and which key of a path a
// write would create. Keys are opened as themselves, never through a registry link.
#include <windows.h>

#include <optional>
#include <string>

#include "host/Variant.h"

namespace tarvo::journal {

struct ValueState {
    enum class Kind { Absent, Present, Unreadable };
    Kind kind = Kind::Absent;
    DWORD type = REG_NONE;
    host::ByteArray data;

    bool operator==(const ValueState& other) const {
        return kind == other.kind && (kind != Kind::Present || (type == other.type && data == other.data));
    }
};

// Absent when the key or the value is missing; Unreadable when the key or value refuses to be read.
ValueState ReadValueState(HKEY root, const std::wstring& key, const std::wstring& name);

// The first key of `path`, from the root down, that does not exist (a write would create it and
// everything below it); nothing when the whole path exists or cannot be examined.
std::optional<std::wstring> FirstMissingKey(HKEY root, const std::wstring& path);

// Deletes the keys from `path` up to and including `topmost` (a key of the path) while each is empty:
// no values and no subkeys. True when `topmost` is gone.
bool DeleteEmptyKeys(HKEY root, const std::wstring& path, const std::wstring& topmost);

}  // namespace tarvo::journal
