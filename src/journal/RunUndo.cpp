#include "journal/RunUndo.h"

#include <windows.h>

#include <map>
#include <optional>
#include <vector>

#include "host/UniqueHandle.h"
#include "journal/FolderTrust.h"
#include "journal/JournalFolder.h"
#include "journal/KeyTreeSnapshot.h"
#include "journal/RegistryState.h"
#include "journal/RunJournal.h"
#include "registry/Key.h"
#include "registry/RootNames.h"

namespace tarvo::journal {

namespace {

using Log = std::function<void(const std::wstring&)>;

std::optional<ValueState> StateField(const JsonFields& fields, const char* kind, const char* type, const char* data) {
    const std::wstring state = FieldText(fields, kind);
    ValueState value;
    if (state == L"absent") return value;
    if (state != L"present") return std::nullopt;
    const std::optional<host::ByteArray> bytes = FromHex(FieldText(fields, data));
    if (!bytes) return std::nullopt;
    value.kind = ValueState::Kind::Present;
    value.type = static_cast<DWORD>(std::stoull(FieldText(fields, type)));  // checked digits within a DWORD
    value.data = *bytes;
    return value;
}

// What undo puts back of a file's attributes: never a folder, link or device bit.
constexpr DWORD kRestorableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                        FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The data files of a manifest, read and checked before anything is put back.
struct SavedData {
    std::map<int, KeyTreeSnapshot> trees;    // by change number
    std::map<int, host::ByteArray> files;
};

int ChangeNumber(const JournaledChange& change) { return std::stoi(FieldText(change.record, "change")); }

template <typename Data>
const Data* Saved(const std::map<int, Data>& saved, const JournaledChange& change) {
    const auto found = saved.find(ChangeNumber(change));
    return found == saved.end() ? nullptr : &found->second;
}

bool ValidName(std::wstring_view name) { return name.find(L'\0') == std::wstring_view::npos; }

// Why a saved tree is not one the tree record's delete could have read ("" when it is): its first
// key is the deleted key itself, every other key lies below a key listed before it, a link is an
// entry of the tree with nothing below it and a target in the registry, and every name and
// descriptor is well-formed.
std::wstring SnapshotProblem(const KeyTreeSnapshot& snapshot, const JsonFields& record) {
    if (snapshot.keys.empty() || !snapshot.keys.front().path.empty()) return L"the saved tree does not start at its key";
    if (std::to_wstring(snapshot.keys.size()) != FieldText(record, "keys") ||
        std::to_wstring(ValueCount(snapshot)) != FieldText(record, "values") ||
        (snapshot.complete ? L"true" : L"false") != FieldText(record, "complete")) {
        return L"the saved tree does not hold what its record says";
    }
    std::map<std::wstring, bool, std::less<>> seen;  // upper-cased path -> is a link
    for (const SnapshotKey& key : snapshot.keys) {
        std::wstring upper = key.path;
        CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
        if (!key.path.empty()) {
            const std::size_t slash = key.path.rfind(L'\\');
            const std::wstring_view name = std::wstring_view(key.path).substr(slash == std::wstring::npos ? 0 : slash + 1);
            if (name.empty() || name.size() > 255 || !ValidName(key.path) ||
                std::any_of(key.path.begin(), key.path.end(), [](wchar_t c) { return c < 0x20; })) {
                return L"the saved tree holds a malformed key name";
            }
            const auto parent = seen.find(std::wstring_view(upper).substr(0, slash == std::wstring::npos ? 0 : slash));
            if (parent == seen.end() || parent->second) return L"the saved tree holds a key outside the deleted tree";
        }
        if (!seen.emplace(upper, key.isLink).second) return L"the saved tree holds a key twice";
        if (!key.security.empty() && !WellFormedDescriptor(key.security)) return L"the saved tree holds a malformed descriptor";
        if (!ValidName(key.keyClass)) return L"the saved tree holds a malformed class name";
        if (key.isLink) {
            const std::wstring target(reinterpret_cast<const wchar_t*>(key.link.data()), key.link.size() / sizeof(wchar_t));
            if (key.path.empty() || key.link.size() % sizeof(wchar_t) || !ValidName(target) || !key.values.empty() ||
                CompareStringOrdinal(target.c_str(), std::min<int>(10, static_cast<int>(target.size())), L"\\REGISTRY\\", 10, TRUE) != CSTR_EQUAL) {
                return L"the saved tree holds a malformed link";
            }
        }
        for (const SnapshotValue& value : key.values) {
            // No registry holds a value name longer than 16,383 characters.
            if (value.name.size() > 16383 || !ValidName(value.name)) return L"the saved tree holds a malformed value name";
        }
    }
    return {};
}

// Reads and checks every data file the changes name; "line N: <reason>" for the first that fails.
std::wstring LoadSavedData(const std::wstring& folder, const std::vector<JournaledChange>& changes, SavedData& saved) {
    for (const JournaledChange& change : changes) {
        if (!UndoCanPutBack(change)) continue;
        const std::wstring kind = FieldText(change.record, "kind");
        const std::wstring data = FieldText(change.record, "data");
        const std::wstring line = L"line " + std::to_wstring(change.line) + L": ";
        if (kind == L"tree") {
            const std::optional<host::ByteArray> bytes = ReadRunFile(folder, data);
            std::optional<KeyTreeSnapshot> snapshot = bytes ? DeserializeSnapshot(*bytes) : std::nullopt;
            if (!snapshot) return line + L"its saved tree " + data + L" cannot be read";
            if (const std::wstring problem = SnapshotProblem(*snapshot, change.record); !problem.empty()) return line + problem;
            saved.trees.emplace(ChangeNumber(change), std::move(*snapshot));
        } else if (kind == L"file" && !data.empty()) {
            std::optional<host::ByteArray> bytes = ReadRunFile(folder, data);
            if (!bytes) return line + L"its saved copy " + data + L" cannot be read";
            if (std::to_wstring(bytes->size()) != FieldText(change.record, "size")) return line + L"its saved copy is not the size recorded";
            saved.files.emplace(ChangeNumber(change), std::move(*bytes));
        }
    }
    return {};
}

std::wstring ErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const host::UniqueLocalMemory owned(buffer);
    std::wstring text = length ? std::wstring(buffer, length) : L"error " + std::to_wstring(error);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) text.pop_back();
    return text;
}

using Change = JournaledChange;

// Undo's own records, appended to the run's manifest and flushed before the change each guards:
// {"undoing":N} and, where undo writes over something the manifest does not hold, what was there (a
// value's state, a key's descriptor). What undo creates is put back by deleting it: the record names it.
class UndoRecords {
public:
    explicit UndoRecords(const std::wstring& folder) : manifest_(OpenPlainEntry(folder, kManifestName, FILE_APPEND_DATA)) {
        if (!manifest_ && GetLastError() != ERROR_SUCCESS) error_ = GetLastError();
    }

    // False, with the system's error, when the line could not be written and flushed.
    bool Write(const JsonLine& line) {
        if (!manifest_) return false;
        if (AppendLine(manifest_.Get(), line, true)) return true;
        error_ = GetLastError() ? GetLastError() : static_cast<DWORD>(ERROR_HANDLE_DISK_FULL);
        return false;
    }
    DWORD Error() const { return error_; }

private:
    host::UniqueFileHandle manifest_;
    DWORD error_ = ERROR_ACCESS_DENIED;  // why the manifest could not be opened or written
};

// Thrown when undo's own record cannot be written: the change it guards is not made.
struct NoUndoRecord {};

class Undo {
public:
    Undo(const SavedData& saved, UndoRecords& records, const Log& log, const std::function<void()>& keepAlive)
        : saved_(saved), records_(records), log_(log), keepAlive_(keepAlive) {}

    // False once undo stopped because its own record could not be written.
    bool Run(const Change& change);
    UndoSummary summary;

private:
    // {"undoing":N} with `extra` fields, flushed; throws NoUndoRecord when it cannot be written.
    void Record(const Change& change, const std::function<void(JsonLine&)>& extra = {}) {
        JsonLine line;
        line.Add("undoing", std::int64_t{std::stoi(FieldText(change.record, "change"))});
        if (extra) extra(line);
        if (!records_.Write(line)) throw NoUndoRecord{};
    }
    void RecordDescriptor(const Change& change, const std::wstring& key, const host::ByteArray& descriptor) {
        Record(change, [&](JsonLine& line) { line.Add("key", key).Add("descriptor", ToHex(descriptor)); });
    }
    void Restored(const std::wstring& what) {
        ++summary.restored;
        log_(L"Restored: " + what);
    }
    void Kept(const std::wstring& what) {
        ++summary.kept;
        log_(L"Kept, changed after the run: " + what);
    }
    void Failed(const std::wstring& what, const std::wstring& why) {
        ++summary.failed;
        log_(L"Could not restore " + what + L" (" + why + L")");
    }
    void UndoValue(const Change& change, HKEY root, const std::wstring& where);
    void UndoKey(const Change& change, HKEY root, const std::wstring& where);
    void UndoTree(const Change& change, HKEY root, const std::wstring& where);
    void UndoUnlock(const Change& change, HKEY root, const std::wstring& where);
    void UndoFile(const Change& change);
    void KeepAlive() {
        if (keepAlive_) keepAlive_();
    }

    const SavedData& saved_;
    UndoRecords& records_;
    const Log& log_;
    const std::function<void()>& keepAlive_;
};

bool Undo::Run(const Change& change) {
    const std::wstring kind = FieldText(change.record, "kind");
    if (kind == L"command") {
        ++summary.notReversible;
        log_(L"Not reversible: " + FieldText(change.record, "line"));
        return true;
    }
    if (!UndoCanPutBack(change)) return true;
    const std::optional<registry::RegistryRoot> root = registry::RootFromShortName(FieldText(change.record, "root"));
    const std::wstring key = FieldText(change.record, "key");
    try {
        if (kind == L"file") {
            UndoFile(change);
            return true;
        }
        if (!root) {
            Failed(key, L"unknown root");
            return true;
        }
        const std::wstring where = registry::RootShortName(*root) + L"\\" + key;
        if (kind == L"value") UndoValue(change, registry::ToHkey(*root), where);
        if (kind == L"key") UndoKey(change, registry::ToHkey(*root), where);
        if (kind == L"tree") UndoTree(change, registry::ToHkey(*root), where);
        if (kind == L"unlock") UndoUnlock(change, registry::ToHkey(*root), where);
    } catch (const NoUndoRecord&) {
        ++summary.failed;
        log_(L"The journal cannot be written (" + ErrorText(records_.Error()) + L"): undo stopped before change " +
             FieldText(change.record, "change") + L". Nothing more was changed.");
        return false;
    }
    KeepAlive();
    return true;
}

// A key unlocked to be read before its tree was deleted: its descriptor goes back when it still
// stands with another one (a run cut short between the unlock and the tree's record).
void Undo::UndoUnlock(const Change& change, HKEY root, const std::wstring& where) {
    const std::optional<host::ByteArray> descriptor = FromHex(FieldText(change.record, "descriptor"));
    const std::wstring path = FieldText(change.record, "key");
    registry::Key key;
    const LSTATUS status = registry::Key(root).Open(path, READ_CONTROL | WRITE_DAC | WRITE_OWNER, key);
    if (status == ERROR_FILE_NOT_FOUND || !descriptor) return;  // gone, or put back with its tree
    if (status != ERROR_SUCCESS && registry::Key(root).Open(path, READ_CONTROL | WRITE_DAC, key) != ERROR_SUCCESS) {
        Failed(where + L" (its access list)", ErrorText(static_cast<DWORD>(status)));
        return;
    }
    const host::ByteArray current = key.Security();
    if (current == *descriptor) return;
    RecordDescriptor(change, path, current);
    if (!key.SetSecurity(*descriptor)) {
        Failed(where + L" (its access list)", ErrorText(ERROR_ACCESS_DENIED));
        return;
    }
    Restored(where + L" (its access list)");
}

void Undo::UndoValue(const Change& change, HKEY root, const std::wstring& where) {
    const std::wstring key = FieldText(change.record, "key");
    const std::wstring name = FieldText(change.record, "name");
    const std::wstring what = where + L"\\" + (name.empty() ? L"(default)" : name);
    const std::optional<ValueState> before = StateField(change.record, "before", "type", "data");
    if (!before) {
        Failed(what, L"its previous value could not be read before the run");
        return;
    }
    const ValueState current = ReadValueState(root, key, name);
    if (current.kind == ValueState::Kind::Unreadable) {
        Failed(what, ErrorText(ERROR_ACCESS_DENIED));
        return;
    }
    if (!(current == *before)) {
        // Without an outcome (a run cut short) the change may or may not have been made: put it back.
        const std::optional<ValueState> after =
            change.outcome ? StateField(*change.outcome, "after", "afterType", "afterData") : std::nullopt;
        if (change.outcome && (!after || !(current == *after))) {
            Kept(what);
            return;
        }
        Record(change, [&](JsonLine& line) { AddState(line, "state", "type", "data", current); });
        registry::Key opened;
        LSTATUS status = ERROR_SUCCESS;
        if (before->kind == ValueState::Kind::Absent) {
            status = registry::Key(root).Open(key, KEY_SET_VALUE, opened);
            if (status == ERROR_SUCCESS) status = opened.DeleteValue(name);
        } else {
            status = registry::Key(root).Create(key, KEY_SET_VALUE, opened);
            if (status == ERROR_SUCCESS) status = opened.Write(name, before->type, before->data);
        }
        if (status != ERROR_SUCCESS) {
            Failed(what, ErrorText(static_cast<DWORD>(status)));
            return;
        }
        Restored(what);
    }
    const std::wstring created = FieldText(change.record, "created");
    if (created.empty() || registry::Key(root).TryOpen(created, KEY_QUERY_VALUE) == ERROR_FILE_NOT_FOUND) return;
    Record(change);
    DeleteEmptyKeys(root, key, created);
}

void Undo::UndoKey(const Change& change, HKEY root, const std::wstring& where) {
    const std::wstring created = FieldText(change.record, "created");
    if (registry::Key(root).TryOpen(created, KEY_QUERY_VALUE) == ERROR_FILE_NOT_FOUND) return;  // already gone
    Record(change);
    if (DeleteEmptyKeys(root, FieldText(change.record, "key"), created)) {
        Restored(where + L" (created by the run, removed)");
    } else {
        Kept(where);
    }
}

void Undo::UndoTree(const Change& change, HKEY root, const std::wstring& where) {
    const KeyTreeSnapshot* snapshot = Saved(saved_.trees, change);
    if (!snapshot) {
        Failed(where, L"its saved tree could not be read");
        return;
    }
    const std::wstring key = FieldText(change.record, "key");
    const registry::Key parent(root);
    int recreated = 0;
    int kept = 0;
    DWORD firstError = ERROR_SUCCESS;
    Record(change);  // what it creates goes again by deleting it
    std::vector<std::wstring> standing;  // keys that were there, whose descriptors are set below
    for (const SnapshotKey& saved : snapshot->keys) {
        const std::wstring path = saved.path.empty() ? key : key + L"\\" + saved.path;
        registry::Key opened;
        LSTATUS status = parent.Open(path, KEY_QUERY_VALUE | KEY_SET_VALUE, opened);
        const bool existed = status != ERROR_FILE_NOT_FOUND;
        if (existed && !saved.security.empty()) standing.push_back(path);
        if (!existed) {
            const REGSAM access = KEY_QUERY_VALUE | KEY_SET_VALUE | (saved.isLink ? KEY_CREATE_LINK : 0);
            status = parent.Create(path, access, opened, saved.keyClass, saved.isLink ? REG_OPTION_CREATE_LINK : 0);
            if ((recreated + 1) % 64 == 0) KeepAlive();
            if (status == ERROR_SUCCESS) ++recreated;
        }
        if (status != ERROR_SUCCESS) {
            // A key the delete left keeps its values; only its descriptor is put back below.
            if (!existed && firstError == ERROR_SUCCESS) firstError = static_cast<DWORD>(status);
            continue;
        }
        if (saved.isLink) {
            if (!existed) opened.Write(L"SymbolicLinkValue", REG_LINK, saved.link);
            continue;
        }
        for (const SnapshotValue& value : saved.values) {
            const ValueState current = ReadValueState(opened.Get(), L"", value.name);
            if (current.kind == ValueState::Kind::Present) {
                if (current.type != value.type || current.data != value.data) ++kept;
                continue;
            }
            const LSTATUS set = opened.Write(value.name, value.type, value.data);
            if (set != ERROR_SUCCESS && firstError == ERROR_SUCCESS) firstError = static_cast<DWORD>(set);
        }
    }
    for (const std::wstring& path : standing) {
        registry::Key opened;
        if (parent.Open(path, READ_CONTROL, opened) == ERROR_SUCCESS) RecordDescriptor(change, path, opened.Security());
    }
    // Descriptors last, children first: a restored lock must not stop its own subkeys being made.
    if (!RestoreDescriptors(root, key, *snapshot) && firstError == ERROR_SUCCESS) firstError = ERROR_ACCESS_DENIED;
    if (firstError != ERROR_SUCCESS) {
        Failed(where, ErrorText(firstError));
        return;
    }
    if (kept) {
        Kept(where + L" (" + std::to_wstring(kept) + L" values)");
        return;
    }
    if (recreated) Restored(where + L" (" + std::to_wstring(recreated) + L" keys)");
}

void Undo::UndoFile(const Change& change) {
    const std::wstring path = FieldText(change.record, "path");
    const std::wstring data = FieldText(change.record, "data");
    if (data.empty()) {
        Failed(path, L"it could not be copied before the run");
        return;
    }
    const host::ByteArray* saved = Saved(saved_.files, change);
    if (!saved) {
        Failed(path, L"its saved copy could not be read");
        return;
    }
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (ReadWholeFile(path) != *saved) Kept(path);
        return;
    }
    Record(change);
    if (!WriteWholeFile(path, *saved)) {
        Failed(path, ErrorText(GetLastError()));
        return;
    }
    const std::wstring attributes = FieldText(change.record, "attributes");
    const auto recorded = static_cast<DWORD>(std::stoull(attributes));  // checked digits within a DWORD
    if (recorded != INVALID_FILE_ATTRIBUTES && (recorded & kRestorableAttributes)) {
        SetFileAttributesW(path.c_str(), recorded & kRestorableAttributes);
    }
    Restored(path);
}

bool MarkUndone(UndoRecords& records) {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    JsonLine line;
    line.Add("undone", UtcText(now));
    return records.Write(line);
}

}  // namespace

std::wstring RefusalLine(const std::wstring& refusal) {
    return L"The journal of this run was refused (" + refusal + L"): nothing was changed.";
}

UndoSummary UndoRun(const std::wstring& folder, const UndoScope& scope, const Log& log, const std::function<void()>& keepAlive) {
    UndoSummary summary;
    const ManifestReading manifest = ReadCheckedManifest(folder, &scope);
    SavedData saved;
    summary.refused = manifest.refusal.empty() ? LoadSavedData(folder, manifest.changes, saved) : manifest.refusal;
    if (!summary.refused.empty()) {
        log(RefusalLine(summary.refused));
        return summary;
    }
    if (manifest.undone) {
        summary.alreadyUndone = true;
        log(L"This repair run was already undone: nothing was changed.");
        return summary;
    }
    UndoRecords records(folder);
    Undo undo(saved, records, log, keepAlive);
    if (!manifest.ended) log(L"This repair run did not finish: what it changed after its last record cannot be put back.");
    if (manifest.undoSteps > 0) log(L"An earlier undo of this run did not complete: what it put back is left, the rest is tried again.");
    for (auto change = manifest.changes.rbegin(); change != manifest.changes.rend(); ++change) {
        if (!undo.Run(*change)) break;  // its own record could not be written
    }
    summary = undo.summary;
    summary.unfinished = !manifest.ended;
    for (const std::wstring& target : manifest.unrecorded) log(L"Never recorded, cannot be put back: " + target);
    summary.unrecorded = static_cast<int>(manifest.unrecorded.size());
    // Marked undone only when everything went back, so what failed can be tried again.
    if (summary.failed > 0) {
        log(L"Some changes could not be put back: undo can be run again to retry them.");
    } else if (!MarkUndone(records)) {
        log(L"The journal could not be marked as undone.");
    }
    log(L"Undo finished: " + std::to_wstring(summary.restored) + L" restored, " + std::to_wstring(summary.kept) +
        L" kept as changed after the run, " + std::to_wstring(summary.notReversible) + L" not reversible, " +
        std::to_wstring(summary.failed) + L" failed" +
        (summary.unrecorded ? L", " + std::to_wstring(summary.unrecorded) + L" never recorded." : std::wstring(L".")));
    return summary;
}

}  // namespace tarvo::journal
