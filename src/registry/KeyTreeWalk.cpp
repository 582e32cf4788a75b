#include "registry/KeyTreeWalk.h"

#include <utility>
#include <vector>

#include "registry/RegistryKeyIo.h"

namespace tarvo::registry {

namespace {

// A platform that fails every index without ever saying "no more" must not keep a walk busy for ever.
constexpr int kMaxFailedEntriesInARow = 256;

struct Frame {
    UniqueRegKey key;
    std::wstring path;
    std::vector<std::wstring> names;
    std::size_t next = 0;
};

}  // namespace

// A key whose subkeys were all walked: left (and deleted) now, or after everything was read.
struct KeyTreeWalk::Departure {
    UniqueRegKey key;  // empty: a key that could not be opened, deleted through its parent by name
    std::wstring path;
    int depth = 0;
    HKEY parent = nullptr;  // still open: a parent departs after its subkeys
    std::wstring name;
};

bool IsMissingKey(LSTATUS status) {
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND || status == ERROR_KEY_DELETED;
}

KeyTreeWalk::KeyTreeWalk(REGSAM access, bool deleteKeys, bool readFirst, int maxDepth)
    : access_(access | KEY_ENUMERATE_SUB_KEYS | (deleteKeys ? DELETE : 0)), deleteKeys_(deleteKeys),
      readFirst_(readFirst), maxDepth_(maxDepth) {}

KeyTreeWalk::Opened KeyTreeWalk::Open(HKEY parent, const std::wstring& name, const std::wstring& path) {
    Opened opened;
    opened.status = OpenKeyNoFollow(parent, name, access_, opened.key);
    if (opened.status != ERROR_SUCCESS && !IsMissingKey(opened.status) && Unlock(parent, name, path)) {
        opened.status = OpenKeyNoFollow(parent, name, access_, opened.key);
    }
    if (opened.status != ERROR_SUCCESS && !IsMissingKey(opened.status)) {
        // A key that can be listed but not changed is still walked: the keys below it may be
        // deletable, and it is no unreadable key. Its own grant or delete then fails on its own,
        // unless it lets the walk delete it (DELETE granted while writing is denied).
        UniqueRegKey listable;
        if ((deleteKeys_ && OpenKeyNoFollow(parent, name, KEY_ENUMERATE_SUB_KEYS | DELETE, listable) == ERROR_SUCCESS) ||
            OpenKeyNoFollow(parent, name, KEY_ENUMERATE_SUB_KEYS, listable) == ERROR_SUCCESS) {
            opened.key = std::move(listable);
            opened.status = ERROR_SUCCESS;
        }
    }
    return opened;
}

void KeyTreeWalk::Report(const std::wstring& path, WalkFailure failure, LSTATUS status) {
    ++failures_;
    Failed(path, failure, status);
}

void KeyTreeWalk::CountKey() {
    if (++keysSinceKeepAlive_ < kKeysPerKeepAlive) return;
    keysSinceKeepAlive_ = 0;
    KeepAlive();
}

void KeyTreeWalk::Depart(Departure& departure) {
    if (departure.key) {
        Left(departure.key.Get(), departure.path, departure.depth);
        if (deleteKeys_ && departure.depth > 0) {
            const LSTATUS status = DeleteOpenKey(departure.key.Get());
            if (status != ERROR_SUCCESS && !IsMissingKey(status)) Report(departure.path, WalkFailure::NotDeleted, status);
        }
        return;
    }
    if (deleteKeys_ && departure.depth > 0) {
        // Unreadable is not always undeletable: a locked key without subkeys can still go.
        UniqueRegKey bare;
        LSTATUS status = OpenKeyNoFollow(departure.parent, departure.name, DELETE, bare);
        if (status == ERROR_SUCCESS) status = DeleteOpenKey(bare.Get());
        if (status != ERROR_SUCCESS && !IsMissingKey(status)) Report(departure.path, WalkFailure::NotDeleted, status);
    }
    Left(nullptr, departure.path, departure.depth);
}

int KeyTreeWalk::Run(HKEY root, const std::wstring& path) {
    failures_ = 0;
    keysSinceKeepAlive_ = 0;
    std::vector<Frame> stack;
    std::vector<Departure> later;  // a walk that reads first: the departures in post-order, keys held open

    const auto depart = [&](Departure departure) {
        if (readFirst_) {
            later.push_back(std::move(departure));
        } else {
            Depart(departure);
        }
    };
    const auto finish = [&] {
        if (!readFirst_) return failures_;
        AllRead();
        for (Departure& departure : later) {
            CountKey();
            Depart(departure);
            // Closed as it goes, between the keep-alive calls: closing a large tree's handles all at
            // the end would hold the window (and the console program's exit) for as long.
            departure.key.Reset();
        }
        return failures_;
    };

    // Opens the key's frame: its subkey names are read now, before anything below it changes. An
    // entry that cannot be read is skipped and reported; the others are still walked.
    const auto enter = [&](UniqueRegKey key, std::wstring keyPath) {
        const DWORD subkeys = Entered(key.Get(), keyPath, static_cast<int>(stack.size()));
        Frame frame{std::move(key), std::move(keyPath), {}, 0};
        int failedInARow = 0;
        for (DWORD index = 0; index < subkeys && failedInARow < kMaxFailedEntriesInARow; ++index) {
            wchar_t name[256] = {};  // a key name has at most 255 characters
            DWORD length = 256;
            const LSTATUS status = RegEnumKeyExW(frame.key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS) break;
            if (status != ERROR_SUCCESS) {
                ++failedInARow;
                Report(frame.path, WalkFailure::SubkeyUnlisted, status);
                continue;
            }
            failedInARow = 0;
            frame.names.emplace_back(name, length);
        }
        stack.push_back(std::move(frame));
    };

    {
        Opened start = Open(root, path, path);
        if (!start.key) {
            if (IsMissingKey(start.status)) return failures_;
            Report(path, WalkFailure::Unreadable, start.status);
            depart({{}, path, 0, nullptr, {}});
            return finish();
        }
        enter(std::move(start.key), path);
    }

    while (!stack.empty()) {
        Frame& top = stack.back();
        const int depth = static_cast<int>(stack.size());  // of the next subkey
        if (top.next < top.names.size()) {
            const std::wstring name = top.names[top.next++];
            std::wstring childPath = top.path + L'\\' + name;
            if (depth > maxDepth_) {
                Report(childPath, WalkFailure::TooDeep, ERROR_SUCCESS);
                continue;
            }
            CountKey();
            Opened child = Open(top.key.Get(), name, childPath);
            if (child.key) {
                enter(std::move(child.key), std::move(childPath));  // `top` is not used after this
                continue;
            }
            if (IsMissingKey(child.status)) continue;  // deleted meanwhile
            Report(childPath, WalkFailure::Unreadable, child.status);
            depart({{}, std::move(childPath), depth, top.key.Get(), name});
            continue;
        }
        Frame done = std::move(top);
        stack.pop_back();
        depart({std::move(done.key), std::move(done.path), static_cast<int>(stack.size()), nullptr, {}});
    }
    return finish();
}

}  // namespace tarvo::registry
