#pragma once
// Walking a key and everything below it: the one walk behind cRegistry's subtree listing, grants and
// deletions. It opens every key relative to its parent's handle and without following registry links,
// so a link is a key without subkeys here: listed, never entered, deleted as the link it is. It keeps
// its own stack (no recursion) and stops at a nesting bound, so neither a deep tree nor a link loop
// can exhaust the stack.
#include <windows.h>

#include <cstdint>
#include <string>

#include "registry/RegistryKeyIo.h"

namespace tarvo::registry {

// Windows nests keys at most 512 levels deep; a walk goes no deeper below its start key.
constexpr int kMaxKeyDepth = 512;

// What a walk's Entered returns when it does not know how many subkeys a key has: list them all.
constexpr DWORD kSubkeysUnknown = MAXDWORD;

enum class WalkFailure {
    Unreadable,     // the key could not be opened (its subtree is left alone)
    SubkeyUnlisted, // one entry of a key's subkey list could not be read
    TooDeep,        // the key lies deeper than the walk's bound below its start
    NotDeleted,     // a key below the start could not be deleted
};

class KeyTreeWalk {
public:
    // KeepAlive comes once every this many keys.
    static constexpr int kKeysPerKeepAlive = 64;

    virtual ~KeyTreeWalk() = default;
    KeyTreeWalk(const KeyTreeWalk&) = delete;
    KeyTreeWalk& operator=(const KeyTreeWalk&) = delete;

    // Walks `path` below `root` (a predefined root or an open key): Entered for each key when it is
    // opened (pre-order), Left after the keys below it (post-order), deleting every key below the
    // start after its subkeys when the walk deletes. A missing start key is walked as nothing. Subkey
    // names are read before anything below them changes. A walk that reads first enters every key,
    // keeping each open, then calls AllRead, and only then leaves and deletes them in post-order
    // through the same handles. The number of failures reported.
    int Run(HKEY root, const std::wstring& path);

protected:
    // `access`: what each key is opened with besides listing its subkeys; DELETE is added when the walk
    // deletes. `maxDepth`: levels below the start key that are walked.
    KeyTreeWalk(REGSAM access, bool deleteKeys, bool readFirst = false, int maxDepth = kMaxKeyDepth);

    // A key that cannot be opened: make it openable if this walk may; true asks for a second attempt.
    virtual bool Unlock(HKEY /*parent*/, const std::wstring& /*name*/, const std::wstring& /*path*/) { return false; }
    // `key` is open with the walk's access. `depth` 0 is the start key. Returns how many subkeys the key
    // has when that is known (so no more entries are read; a delete then fails on a subkey added
    // meanwhile), otherwise kSubkeysUnknown.
    virtual DWORD Entered(HKEY /*key*/, const std::wstring& /*path*/, int /*depth*/) { return kSubkeysUnknown; }
    // A walk that reads first: every key was entered, nothing was left or deleted yet.
    virtual void AllRead() {}
    // After the keys below it, before the key itself is deleted; `key` is null for a key that could not
    // be opened.
    virtual void Left(HKEY /*key*/, const std::wstring& /*path*/, int /*depth*/) {}
    virtual void Failed(const std::wstring& /*path*/, WalkFailure /*failure*/, LSTATUS /*status*/) {}
    // Called once every kKeysPerKeepAlive keys, so a long walk can let a window process its messages.
    virtual void KeepAlive() {}

private:
    struct Opened {
        UniqueRegKey key;
        LSTATUS status = ERROR_SUCCESS;
    };
    struct Departure;
    Opened Open(HKEY parent, const std::wstring& name, const std::wstring& path);
    void Depart(Departure& departure);
    void Report(const std::wstring& path, WalkFailure failure, LSTATUS status);
    void CountKey();

    REGSAM access_;
    bool deleteKeys_;
    bool readFirst_;
    int maxDepth_;
    int failures_ = 0;
    std::uint32_t keysSinceKeepAlive_ = 0;
};

// True for the codes of a key that is not there (never there, or deleted meanwhile).
bool IsMissingKey(LSTATUS status);

}  // namespace tarvo::registry
