/*
 * Records a registry key tree into a snapshot as a tree walk visits it, and writes that snapshot
 * to and from a little-endian byte file. SnapshotWalk passes each walk event to a SnapshotReader.
 * Unlock has the reader record a locked key's descriptor before it grants Everyone access. Entered
 * reads the key, and Failed records what was missed. The reader holds descriptors taken before an
 * unlock in beforeUnlock_ until that key is read or missed, and maps open handles to snapshot
 * indexes for Descriptor. RestoreDescriptors goes through the recorded keys backwards, so children
 * come before their parents.
 */
#include "journal/KeyTreeSnapshot.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "registry/DaclApply.h"
#include "registry/Key.h"
#include "registry/KeyTreeWalk.h"

namespace tarvo::journal {

namespace {

// Passed to the walk as its access: enough to query values, list subkeys and read the descriptor,
// and nothing that writes.
constexpr REGSAM kReadAccess = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | READ_CONTROL;
constexpr wchar_t kLinkValue[] = L"SymbolicLinkValue";
constexpr std::uint32_t kMagic = 0x45525454;  // "TTRE"
// SerializeSnapshot writes this version. DeserializeSnapshot accepts any version from 1 up to this
// one.
constexpr std::uint32_t kVersion = 2;  // 2 adds each key's class name; 1 is still read

// The read-only walk of ReadKeyTree: a key whose access list refuses reading gets an allow-Everyone
// entry, after the reader recorded its descriptor.
class SnapshotWalk final : public registry::KeyTreeWalk {
public:
    explicit SnapshotWalk(SnapshotReader& reader) : KeyTreeWalk(kReadAccess, false), reader_(reader) {}

private:
    // Opens the key only for its descriptor and access list. The reader records the current
    // descriptor, and may refuse through whenLocked, before the DACL changes, so the original can
    // be put back later. Returns false and leaves the key locked when the open or the reader
    // refuses.
    bool Unlock(HKEY parent, const std::wstring& name, const std::wstring& path) override {
        registry::Key guarded;
        if (registry::Key(parent).Open(name, READ_CONTROL | WRITE_DAC, guarded) != ERROR_SUCCESS) return false;
        if (!reader_.Locked(guarded.Get(), path)) return false;
        registry::AccountAce everyone;
        everyone.accountName = L"everyone";
        everyone.accessMask = KEY_ALL_ACCESS;
        return registry::ApplyKeyDacl(guarded.Get(), everyone);
    }
    // Gives the walk the reader's subkey count, or registry::kSubkeysUnknown when the key could
    // not be read.
    DWORD Entered(HKEY key, const std::wstring& path, int depth) override { return reader_.Read(key, path, depth); }
    void Failed(const std::wstring& path, registry::WalkFailure, LSTATUS) override { reader_.Missed(path); }

    SnapshotReader& reader_;
};

// An empty relative path is the tree's root key itself, so no backslash is added: Join(Software\A,
// "") gives Software\A, and Join(Software\A, B) gives Software\A\B.
std::wstring Join(const std::wstring& path, const std::wstring& relative) {
    return relative.empty() ? path : path + L"\\" + relative;
}

// Byte-level writer and bounds-checked reader of the data file.
void PutNumber(host::ByteArray& out, std::uint32_t number) {
    // Least significant byte first: 0x00000102 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
}
// A 4-byte byte count, then the bytes; an empty block is only the count 0.
void PutBytes(host::ByteArray& out, const void* data, std::size_t size) {
    PutNumber(out, static_cast<std::uint32_t>(size));
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}
// Texts are stored as raw wchar_t units, so the prefix counts bytes: L"Run" is the count 6
// followed by 6 bytes.
void PutText(host::ByteArray& out, const std::wstring& text) { PutBytes(out, text.data(), text.size() * sizeof(wchar_t)); }

// Reads forward through a byte array it only references, so the array must outlive it. Each method
// returns false instead of reading past the end.
class Reader {
public:
    explicit Reader(const host::ByteArray& bytes) : bytes_(bytes) {}
    bool Number(std::uint32_t& number) {
        // Compared against the bytes remaining, so a tail of 3 bytes fails before any byte is
        // consumed.
        if (bytes_.size() - at_ < 4) return false;
        number = 0;
        for (int i = 0; i < 4; ++i) number |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
        return true;
    }
    bool Bytes(host::ByteArray& data) {
        std::uint32_t size = 0;
        // The declared size must fit in what remains, so a corrupt count such as 0xFFFFFFFF fails
        // instead of reading past the end.
        if (!Number(size) || bytes_.size() - at_ < size) return false;
        data.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += size;
        return true;
    }
    bool Text(std::wstring& text) {
        host::ByteArray data;
        // An odd byte count cannot be whole wchar_t units and is refused.
        if (!Bytes(data) || data.size() % sizeof(wchar_t)) return false;
        text.resize(data.size() / sizeof(wchar_t));
        // An empty block is skipped, since an empty vector's data() may be null.
        if (!data.empty()) std::memcpy(text.data(), data.data(), data.size());
        return true;
    }
    // DeserializeSnapshot uses this to refuse any bytes left over after the last key.
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    const host::ByteArray& bytes_;
    std::size_t at_ = 0;
};

}  // namespace

// The key's descriptor (unless already read), values and subkey count, with as few calls as the
// platform allows: one query for the counts and sizes, one call for the descriptor, one per value.
bool SnapshotReader::ReadKey(HKEY key, SnapshotKey& snapshot, DWORD& subkeys) {
    const registry::Key opened(key);
    const std::optional<registry::KeyInfo> info = opened.Info();
    if (!info) return false;
    snapshot.keyClass = info->keyClass;
    subkeys = info->subkeys;
    // A descriptor that Read already filled in from before an unlock is kept, so the snapshot
    // holds the access list the key had before it was opened up.
    if (snapshot.security.empty()) snapshot.security = opened.Security();
    // The value reads reuse the counts and sizes from the single Info query.
    std::optional<std::vector<SnapshotValue>> values = opened.Values(*info);
    if (!values) return false;
    snapshot.values = std::move(*values);
    // A registry link holds only its target: recorded as a link, never entered.
    const auto link = std::find_if(snapshot.values.begin(), snapshot.values.end(), [](const SnapshotValue& value) {
        // Matched case-insensitively by name, and only with type REG_LINK. A value of that name
        // with another type leaves the key an ordinary key.
        return value.type == REG_LINK && _wcsicmp(value.name.c_str(), kLinkValue) == 0;
    });
    if (link != snapshot.values.end()) {
        snapshot.isLink = true;
        snapshot.link = std::move(link->data);
        snapshot.values.clear();
        // Reported as having no subkeys, which keeps the link from being entered.
        subkeys = 0;
    }
    return true;
}

SnapshotReader::SnapshotReader(std::wstring startPath, WhenRead whenRead, WhenLocked whenLocked)
    : start_(std::move(startPath)), whenRead_(std::move(whenRead)), whenLocked_(std::move(whenLocked)) {}

// The index is taken before push_back, so it is the new entry's position. Only keys read through
// an open handle are indexed; Missed passes null.
void SnapshotReader::Add(SnapshotKey key, HKEY opened) {
    if (opened) byHandle_[opened] = snapshot_.keys.size();
    snapshot_.keys.push_back(std::move(key));
}

bool SnapshotReader::Locked(HKEY key, const std::wstring& path) {
    // Stored under the full path before whenLocked_ sees it, so even a refused unlock leaves the
    // descriptor for Missed to record. Without a callback the unlock always goes ahead.
    host::ByteArray& before = beforeUnlock_[path] = registry::Key(key).Security();
    return !whenLocked_ || whenLocked_(path, before);
}

DWORD SnapshotReader::Read(HKEY key, const std::wstring& path, int depth) {
    SnapshotKey entry;
    // Stored relative to the start key. With start Software\A, the key Software\A\B\C becomes B\C,
    // and the start key itself (depth 0) is "". std::min keeps substr in range.
    entry.path = depth == 0 ? std::wstring() : path.substr(std::min(path.size(), start_.size() + 1));
    // A descriptor saved before this key was unlocked is moved into the entry, so ReadKey does not
    // replace it with the opened-up one.
    if (const auto unlocked = beforeUnlock_.find(path); unlocked != beforeUnlock_.end()) {
        entry.security = std::move(unlocked->second);
        beforeUnlock_.erase(unlocked);
    }
    DWORD subkeys = 0;
    if (ReadKey(key, entry, subkeys)) {
        Add(std::move(entry), key);
        return subkeys;
    }
    // Listable only: its descriptor at least, when one was read before its unlock, so it can be put back.
    snapshot_.complete = false;
    if (!entry.security.empty()) {
        entry.values.clear();
        entry.isLink = false;
        Add(std::move(entry), key);
    }
    return registry::kSubkeysUnknown;
}

// Points into snapshot_.keys, so the pointer is valid only until the next key is added. It is null
// for a handle never passed to Add.
const host::ByteArray* SnapshotReader::Descriptor(HKEY key) const {
    const auto found = byHandle_.find(key);
    return found == byHandle_.end() ? nullptr : &snapshot_.keys[found->second].security;
}

void SnapshotReader::Missed(const std::wstring& path) {
    snapshot_.complete = false;
    const auto unlocked = beforeUnlock_.find(path);
    // Without a descriptor saved before an unlock there is nothing to put back, so the key only
    // clears complete.
    if (unlocked == beforeUnlock_.end() || unlocked->second.empty()) return;
    // Unreadable even after the unlock: its descriptor, so it can be put back.
    SnapshotKey entry;
    entry.path = path.substr(std::min(path.size(), start_.size() + 1));
    entry.security = std::move(unlocked->second);
    beforeUnlock_.erase(unlocked);
    Add(std::move(entry), nullptr);
}

void SnapshotReader::NotDeleted(const std::wstring& path, LSTATUS status) {
    // Only the first failure is kept; later ones are ignored.
    if (!firstUndeleted_.empty()) return;
    firstUndeleted_ = path;
    firstUndeletedStatus_ = status;
}

void SnapshotReader::Finished() {
    // Snapshot() is null when no key was recorded, which tells whenRead_ that the start key could
    // not be read.
    if (whenRead_) whenRead_(Snapshot());
}

std::optional<KeyTreeSnapshot> ReadKeyTree(HKEY root, const std::wstring& path) {
    // No callbacks are given; the result is taken from the reader after the walk.
    SnapshotReader reader(path);
    SnapshotWalk(reader).Run(root, path);
    if (!reader.Snapshot()) return std::nullopt;
    return *reader.Snapshot();
}

bool RestoreDescriptors(HKEY root, const std::wstring& path, const KeyTreeSnapshot& snapshot) {
    const registry::Key parent(root);
    bool all = true;
    // Runs in reverse of the recorded pre-order, so keys below are restored before the key above
    // them, whose restored access list could otherwise shut them out.
    for (auto key = snapshot.keys.rbegin(); key != snapshot.keys.rend(); ++key) {
        if (key->security.empty()) continue;
        const std::wstring full = Join(path, key->path);
        registry::Key opened;
        // Asks for owner rights as well, and falls back to DACL rights alone when that open is
        // refused.
        if (parent.Open(full, WRITE_DAC | WRITE_OWNER, opened) != ERROR_SUCCESS && parent.Open(full, WRITE_DAC, opened) != ERROR_SUCCESS) {
            // A key that no longer exists is not a failure. The open with access 0 tells a missing
            // key from one that is there but refuses.
            if (parent.TryOpen(full, 0) != ERROR_FILE_NOT_FOUND) all = false;  // there but out of reach
            continue;
        }
        // SetSecurity is evaluated before && all, so every key is tried even after an earlier
        // failure.
        all = opened.SetSecurity(key->security) && all;
    }
    return all;
}

host::ByteArray SerializeSnapshot(const KeyTreeSnapshot& snapshot) {
    // The header is 16 bytes (magic, version, complete, key count). Each key adds 24 bytes of
    // counts and flags, and each value adds 12.
    std::size_t size = 16;  // reserved up front: the file of a large tree is megabytes
    for (const SnapshotKey& key : snapshot.keys) {
        size += 24 + (key.path.size() + key.keyClass.size()) * sizeof(wchar_t) + key.link.size() + key.security.size();
        for (const SnapshotValue& value : key.values) size += 12 + value.name.size() * sizeof(wchar_t) + value.data.size();
    }
    host::ByteArray out;
    out.reserve(size);
    PutNumber(out, kMagic);
    PutNumber(out, kVersion);
    PutNumber(out, snapshot.complete ? 1 : 0);
    PutNumber(out, static_cast<std::uint32_t>(snapshot.keys.size()));
    for (const SnapshotKey& key : snapshot.keys) {
        PutText(out, key.path);
        PutText(out, key.keyClass);
        PutNumber(out, key.isLink ? 1 : 0);
        PutBytes(out, key.link.data(), key.link.size());
        PutBytes(out, key.security.data(), key.security.size());
        PutNumber(out, static_cast<std::uint32_t>(key.values.size()));
        for (const SnapshotValue& value : key.values) {
            PutText(out, value.name);
            PutNumber(out, value.type);
            PutBytes(out, value.data.data(), value.data.size());
        }
    }
    return out;
}

std::optional<KeyTreeSnapshot> DeserializeSnapshot(const host::ByteArray& bytes) {
    Reader in(bytes);
    std::uint32_t magic = 0, version = 0, complete = 0, keyCount = 0;
    // A wrong magic, or a version outside 1 to kVersion, refuses the whole file.
    if (!in.Number(magic) || magic != kMagic || !in.Number(version) || version < 1 || version > kVersion || !in.Number(complete) ||
        !in.Number(keyCount)) {
        return std::nullopt;
    }
    KeyTreeSnapshot snapshot;
    snapshot.complete = complete != 0;
    for (std::uint32_t k = 0; k < keyCount; ++k) {
        SnapshotKey key;
        std::uint32_t isLink = 0, valueCount = 0;
        // Version 1 files have no class field, so keyClass stays empty for them.
        if (!in.Text(key.path) || (version >= 2 && !in.Text(key.keyClass)) || !in.Number(isLink) || !in.Bytes(key.link) || !in.Bytes(key.security) ||
            !in.Number(valueCount)) {
            return std::nullopt;
        }
        key.isLink = isLink != 0;
        for (std::uint32_t v = 0; v < valueCount; ++v) {
            SnapshotValue value;
            std::uint32_t type = 0;
            if (!in.Text(value.name) || !in.Number(type) || !in.Bytes(value.data)) return std::nullopt;
            value.type = type;
            key.values.push_back(std::move(value));
        }
        snapshot.keys.push_back(std::move(key));
    }
    if (!in.AtEnd()) return std::nullopt;
    return snapshot;
}

std::size_t ValueCount(const KeyTreeSnapshot& snapshot) {
    std::size_t count = 0;
    for (const SnapshotKey& key : snapshot.keys) count += key.values.size();
    return count;
}

}  // namespace tarvo::journal
