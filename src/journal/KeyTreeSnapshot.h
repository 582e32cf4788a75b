#pragma once
// A key tree as it was before a delete: every key (pre-order), its security descriptor, every value
// with its raw type and bytes. Registry links are recorded as links (their SymbolicLinkValue) and
// never entered; the walk is iterative and stops descending at kMaxTreeDepth. The snapshot can be
// written to bytes, read back, and put back into the registry.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "host/Variant.h"

namespace tarvo::journal {

inline constexpr int kMaxTreeDepth = 512;

struct SnapshotValue {
    std::wstring name;
    DWORD type = REG_NONE;
    host::ByteArray data;
};

struct SnapshotKey {
    std::wstring path;           // below the tree's root key; "" is the root key itself
    bool isLink = false;         // a registry link: `link` holds its target, nothing below it was read
    host::ByteArray link;        // SymbolicLinkValue's bytes
    host::ByteArray security;    // owner, group and DACL as a self-relative descriptor; empty if unreadable
    std::vector<SnapshotValue> values;
};

struct KeyTreeSnapshot {
    std::vector<SnapshotKey> keys;  // parents before their children
    bool complete = true;           // false: a key could not be read, or the depth bound was reached
};

// Reads the tree at root\path. A key whose contents its access list hides is read after adding an
// allow-Everyone entry to it (its descriptor is recorded first): the delete that follows grants the
// same. A key that stays unreadable is recorded with its descriptor only. Nothing when root\path
// cannot be opened at all.
std::optional<KeyTreeSnapshot> ReadKeyTree(HKEY root, const std::wstring& path);

// Puts each recorded descriptor back on the keys of the tree that still exist (a delete that could
// not remove them leaves them as they were). True when every existing key got its descriptor back.
bool RestoreDescriptors(HKEY root, const std::wstring& path, const KeyTreeSnapshot& snapshot);

// The snapshot as bytes and back; nothing for bytes that are not a whole snapshot.
host::ByteArray SerializeSnapshot(const KeyTreeSnapshot& snapshot);
std::optional<KeyTreeSnapshot> DeserializeSnapshot(const host::ByteArray& bytes);

// Counts for the manifest.
std::size_t ValueCount(const KeyTreeSnapshot& snapshot);

}  // namespace tarvo::journal
