#pragma once
// What a walk that reads a whole tree before it changes anything shows its reader: each key as it is
// opened, the keys it could not read, and the moment all of it was read. A delete with a reader (a
// journal's snapshot) reads through the same open keys it then unlocks and deletes.
#include <windows.h>

#include <string>

#include "host/Variant.h"
#include "registry/KeyTreeWalk.h"

namespace tarvo::registry {

class TreeReader {
public:
    virtual ~TreeReader() = default;

    // A key that could not be opened is about to be unlocked: `key` is open with READ_CONTROL, so its
    // descriptor can be read (and recorded) before the unlock changes it. False leaves the key locked
    // (then unreadable).
    virtual bool Locked(HKEY key, const std::wstring& path) = 0;
    // A key of the tree in pre-order (depth 0 is the start key), open with KEY_READ or, when it could
    // be listed only, with KEY_ENUMERATE_SUB_KEYS. `path` is the walk's full path. Returns the key's
    // subkey count as read, or kSubkeysUnknown, so the walk lists no more than that.
    virtual DWORD Read(HKEY key, const std::wstring& path, int depth) = 0;
    // The descriptor (owner, group and DACL, self-relative) read for `key`, a handle Read was given
    // that the walk still holds open, or null.
    virtual const host::ByteArray* Descriptor(HKEY key) const = 0;
    // A key, or a part of the tree below one, that could not be read.
    virtual void Missed(const std::wstring& path) = 0;
    // A key of the tree (full path) that the delete could not remove, and why.
    virtual void NotDeleted(const std::wstring& /*path*/, LSTATUS /*status*/) {}
    // Every key was read; nothing was changed yet but the unlocks of keys that could not be opened.
    virtual void Finished() = 0;
};

}  // namespace tarvo::registry
