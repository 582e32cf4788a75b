// cRegistry: deleting key trees, enumerating values and subkeys, listing a subtree.
#include <new>
#include <optional>
#include <utility>

#include "host/AppIdentity.h"
#include "host/RegistryError.h"
#include "registry/Key.h"
#include "registry/KeyTreeWalk.h"
#include "registry/PreparedGrant.h"
#include "registry/RegistryReportText.h"
#include "registry/TreeReader.h"
#include "registry/cRegistry.h"

namespace tarvo::registry {

namespace {

constexpr std::uint32_t kFullAccess = KEY_ALL_ACCESS;  // 0xF003F
constexpr auto kAccessAllowed = static_cast<std::uint8_t>(ACCESS_ALLOWED_ACE_TYPE);
constexpr auto kInheritedToAll =
    static_cast<std::uint8_t>(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERITED_ACE);  // 0x13

bool IsPredefinedRoot(RegistryRoot root) {
    const auto value = static_cast<std::uint32_t>(root);
    return value >= 0x80000000u && value <= 0x80000006u;
}

// Appends `entry` the way the callers' 1-based arrays grow: the count says where it goes.
void AppendEntry(std::vector<std::wstring>& entries, std::int32_t& count, const std::wstring& entry) {
    if (count < 0) count = 0;
    ++count;
    entries.resize(static_cast<std::size_t>(count));
    entries.back() = entry;
}

}  // namespace

// One walk for every subtree job: the grants, the listing and the deletion share its opens.
class cRegistry::TreeJob final : public KeyTreeWalk {
public:
    TreeJob(cRegistry& owner, RegistryRoot root, std::wstring path, TreeJobKind kind, PreparedGrant* grant,
            TreeReader* reader)
        : KeyTreeWalk(kind == TreeJobKind::Delete && !reader ? 0 : KEY_READ | (grant ? WRITE_DAC : 0),
                      kind == TreeJobKind::Delete || kind == TreeJobKind::GrantAndDelete, reader != nullptr),
          owner_(owner), root_(root), startPath_(std::move(path)), kind_(kind), grant_(grant), reader_(reader) {}

    TreeJobResult result;

private:
    // The Everyone grant that unlocks an unreadable key, whatever the job grants; made on first need.
    PreparedGrant& UnlockGrant() {
        if (!unlockGrant_) unlockGrant_.emplace(L"everyone", kFullAccess, kInheritedToAll, kAccessAllowed);
        return *unlockGrant_;
    }
    bool Grants() const { return kind_ != TreeJobKind::Delete; }

    // Unlocking this key alone: unlocking its subtree would list this same key again without end.
    bool Unlock(HKEY parent, const std::wstring& name, const std::wstring& path) override {
        if (!Grants()) return false;
        UniqueRegKey key;
        if (OpenKeyNoFollow(parent, name, READ_CONTROL | WRITE_DAC, key) != ERROR_SUCCESS) return true;
        if (reader_ && !reader_->Locked(key.Get(), path)) return true;  // its unlock could not be recorded
        owner_.GrantOpenKey(UnlockGrant(), key.Get(), path);
        return true;
    }
    // SectionKey's grant comes first (with a reader, once all was read); the others follow in
    // post-order as each key is left.
    DWORD Entered(HKEY key, const std::wstring& path, int depth) override {
        if (depth == 0) start_ = key;
        if (!reader_) {
            if (depth == 0) Grant(key, path);
            return kSubkeysUnknown;
        }
        return reader_->Read(key, path, depth);
    }
    void AllRead() override {
        reader_->Finished();
        if (start_) Grant(start_, startPath_);
    }
    void Left(HKEY key, const std::wstring& path, int depth) override {
        if (depth == 0) return;
        if (key) Grant(key, path);
        if (kind_ == TreeJobKind::List) result.paths.push_back(path);
    }
    void Grant(HKEY key, const std::wstring& path) {
        const host::ByteArray* known = reader_ ? reader_->Descriptor(key) : nullptr;
        if (grant_ && !owner_.GrantOpenKey(*grant_, key, path, known)) result.complete = false;
    }
    void Failed(const std::wstring& path, WalkFailure failure, LSTATUS status) override {
        result.complete = false;
        if (reader_ && failure != WalkFailure::NotDeleted) reader_->Missed(path);
        if (reader_ && failure == WalkFailure::NotDeleted) reader_->NotDeleted(path, status);
        if (!Grants()) return;  // a plain delete reports through its result only
        switch (failure) {
        case WalkFailure::Unreadable: owner_.ReportUnreadableKey(root_, path, status); break;
        case WalkFailure::SubkeyUnlisted:
            owner_.ReportToRunLog(L"Error listing the subkeys of: " + KeyDisplayPath(root_, path) + L" (" +
                                  ErrorText(status) + L")");
            break;
        case WalkFailure::TooDeep:
            owner_.ReportToRunLog(L"Error opening key: " + KeyDisplayPath(root_, path) + L" (nested deeper than " +
                                  std::to_wstring(kMaxKeyDepth) + L" levels)");
            break;
        case WalkFailure::NotDeleted: break;
        }
    }
    void KeepAlive() override {
        if (owner_.runHooks_.keepAlive) owner_.runHooks_.keepAlive();
    }

    cRegistry& owner_;
    RegistryRoot root_;
    std::wstring startPath_;
    HKEY start_ = nullptr;  // held open by the walk until its end
    TreeJobKind kind_;
    PreparedGrant* grant_;
    TreeReader* reader_;
    std::optional<PreparedGrant> unlockGrant_;
};

cRegistry::TreeJobResult cRegistry::RunTreeJob(RegistryRoot root, const std::wstring& path, TreeJobKind kind,
                                               PreparedGrant* grant, TreeReader* reader) {
    TreeJob job(*this, root, path, kind, grant, reader);
    job.Run(ToHkey(root), path);
    return std::move(job.result);
}

bool cRegistry::DeleteKey(bool unlockKey) {
    // An empty path (or one of backslashes only) would address the root itself: never delete a root.
    if (sectionKey_.find_first_not_of(L'\\') == std::wstring::npos) return false;
    if (!IsPredefinedRoot(classKey_)) {
        // Nothing is deleted; the unlock still runs first.
        if (unlockKey) KeySecurity(classKey_, {}, L"everyone", kFullAccess, kAccessAllowed, kInheritedToAll, true);
        return false;
    }
    return DeleteKeyTree(classKey_, sectionKey_, unlockKey);
}

bool cRegistry::DeleteKey(bool unlockKey, TreeReader& reader) {
    if (sectionKey_.find_first_not_of(L'\\') == std::wstring::npos || !IsPredefinedRoot(classKey_)) {
        return DeleteKey(unlockKey);
    }
    return DeleteKeyTree(classKey_, sectionKey_, unlockKey, &reader);
}

bool cRegistry::DeleteKeyTree(RegistryRoot root, std::wstring path, bool unlock, TreeReader* reader) {
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    std::optional<PreparedGrant> grant;
    if (unlock) grant.emplace(L"everyone", kFullAccess, kInheritedToAll, kAccessAllowed);
    const bool below = RunTreeJob(root, path, unlock ? TreeJobKind::GrantAndDelete : TreeJobKind::Delete,
                                  grant ? &*grant : nullptr, reader)
                           .complete;
    // The key itself, through its parent opened with full access; without a backslash, under the root.
    const auto slash = path.rfind(L'\\');
    UniqueRegKey parent;
    if (slash != std::wstring::npos) {
        parent = OpenKey(ToHkey(root), path.substr(0, slash), KEY_ALL_ACCESS);
        if (!parent) return false;
    }
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (name.empty()) return false;
    UniqueRegKey key;
    LSTATUS status = OpenKeyNoFollow(parent ? parent.Get() : ToHkey(root), name, DELETE, key);
    if (status == ERROR_SUCCESS) status = DeleteOpenKey(key.Get());
    return below && (status == ERROR_SUCCESS || IsMissingKey(status));
}

bool cRegistry::EnumerateValues(std::vector<std::wstring>& keyNames, std::int32_t& keyCount) {
    keyNames.clear();
    keyCount = 0;
    const UniqueRegKey key = OpenKey(ToHkey(classKey_), sectionKey_, KEY_QUERY_VALUE);
    const std::optional<KeyInfo> info = key ? Key(key.Get()).Info() : std::nullopt;
    if (!info) return true;
    const DWORD longest = info->longestValueName;
    for (DWORD index = 0;; ++index) {
        std::wstring name(longest + 1, L'\0');
        DWORD length = longest + 1;
        if (RegEnumValueW(key.Get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        name.resize(length);
        AppendEntry(keyNames, keyCount, name);
    }
    return true;
}

bool cRegistry::EnumerateSections(std::vector<std::wstring>& sections, std::int32_t& sectionCount, bool includeSubkeys) {
    try {
        if (includeSubkeys) {
            // Appended after whatever the caller passed in: SectionKey, then the keys below it.
            const std::wstring start = sectionKey_;
            const TreeJobResult listed = RunTreeJob(classKey_, start, TreeJobKind::List, nullptr);
            AppendEntry(sections, sectionCount, start);
            for (const std::wstring& path : listed.paths) AppendEntry(sections, sectionCount, path);
            return listed.complete;
        }
        sectionCount = 0;
        sections.clear();
        const UniqueRegKey key = OpenKey(ToHkey(classKey_), sectionKey_, KEY_ENUMERATE_SUB_KEYS);
        if (key) {
            for (const std::wstring& name : SubkeyNames(key.Get())) AppendEntry(sections, sectionCount, name);
        }
        return true;
    } catch (const std::bad_alloc&) {
        throw host::RegistryError(kErrEnumerateSections, ErrorSource(), L"Out of memory");
    }
}

void cRegistry::ShowListingError(const wchar_t* text) {
    boxes_->Show(nullptr, text, host::ApplicationTitle(), MB_OK | MB_TASKMODAL);
}

}  // namespace tarvo::registry
