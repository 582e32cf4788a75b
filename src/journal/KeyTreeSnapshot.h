#pragma once
// A key tree as it was before a delete: every key (pre-order), its security descriptor, every value
// with its raw type and bytes. Registry links are recorded as links (their SymbolicLinkValue) and
// never entered; the walk (registry::KeyTreeWalk) is iterative and stops descending at
// registry::kMaxKeyDepth. The snapshot can be
// written to bytes, read back, and put back into the registry.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/Variant.h"
#include "registry/Key.h"
#include "registry/TreeReader.h"

namespace tarvo::journal {

using SnapshotValue = registry::NamedValue;  // its raw type and bytes

struct SnapshotKey {
    std::wstring path;           // below the tree's root key; "" is the root key itself
    bool isLink = false;         // a registry link: `link` holds its target, nothing below it was read
    host::ByteArray link;        // SymbolicLinkValue's bytes
    host::ByteArray security;    // owner, group and DACL as a self-relative descriptor; empty if unreadable
    std::vector<SnapshotValue> values;
    std::wstring keyClass;       // the key's class name, given back when the key is made again
};

struct KeyTreeSnapshot {
    std::vector<SnapshotKey> keys;  // parents before their children
    bool complete = true;           // false: a key could not be read, or the depth bound was reached
};

// Builds a snapshot from what a tree walk shows it: cRegistry::DeleteKey with a reader, which reads
// the whole tree before it unlocks and deletes anything, or ReadKeyTree. Per key: one query for the
// counts and sizes, one call for the descriptor, one per value. A key unlocked to be read keeps the
// descriptor it had before; one that stays unreadable is recorded with that descriptor only.
class SnapshotReader final : public registry::TreeReader {
public:
    // `whenRead` is called once the whole tree was read, before anything is changed, with the
    // snapshot (null when the start key could not be read at all).
    using WhenRead = std::function<void(const KeyTreeSnapshot*)>;
    // `whenLocked` is called with a key's full path and descriptor before the key is unlocked to be
    // read; false keeps it locked (it is then left out as unreadable).
    using WhenLocked = std::function<bool(const std::wstring& path, const host::ByteArray& descriptor)>;
    explicit SnapshotReader(std::wstring startPath, WhenRead whenRead = {}, WhenLocked whenLocked = {});

    // The tree as read; null when its start key could not be read at all.
    const KeyTreeSnapshot* Snapshot() const { return snapshot_.keys.empty() ? nullptr : &snapshot_; }

    bool Locked(HKEY key, const std::wstring& path) override;
    DWORD Read(HKEY key, const std::wstring& path, int depth) override;
    const host::ByteArray* Descriptor(HKEY key) const override;
    void Missed(const std::wstring& path) override;
    void NotDeleted(const std::wstring& path, LSTATUS status) override;
    // The first key the delete could not remove (full path) and why; "" when none.
    const std::wstring& FirstUndeleted() const { return firstUndeleted_; }
    LSTATUS FirstUndeletedStatus() const { return firstUndeletedStatus_; }
    void Finished() override;

private:
    void Add(SnapshotKey key, HKEY opened);
    bool ReadKey(HKEY key, SnapshotKey& snapshot, DWORD& subkeys);

    std::wstring start_;
    WhenRead whenRead_;
    WhenLocked whenLocked_;
    std::wstring firstUndeleted_;
    LSTATUS firstUndeletedStatus_ = ERROR_SUCCESS;
    KeyTreeSnapshot snapshot_;
    std::unordered_map<HKEY, std::size_t> byHandle_;                  // an open key -> its index in keys
    std::unordered_map<std::wstring, host::ByteArray> beforeUnlock_;  // descriptors read before an unlock
};

// Reads the tree at root\path. A key whose contents its access list hides is read after adding an
// allow-Everyone entry to it (its descriptor is recorded first): the delete that follows grants the
// same. Nothing when root\path cannot be opened at all.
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
