#include "journal/RunUndo.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "host/UniqueHandle.h"
#include "journal/JournalFolder.h"
#include "journal/KeyTreeSnapshot.h"
#include "journal/RegistryState.h"
#include "journal/RunJournal.h"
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
    value.type = static_cast<DWORD>(std::wcstoul(FieldText(fields, type).c_str(), nullptr, 10));
    value.data = *bytes;
    return value;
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

class Undo {
public:
    Undo(const std::wstring& folder, const Log& log) : folder_(folder), log_(log) {}

    void Run(const Change& change);
    UndoSummary summary;

private:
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
    void UndoFile(const Change& change);

    std::wstring folder_;
    const Log& log_;
};

void Undo::Run(const Change& change) {
    const std::wstring kind = FieldText(change.record, "kind");
    if (kind == L"command") {
        ++summary.notReversible;
        log_(L"Not reversible: " + FieldText(change.record, "line"));
        return;
    }
    if (!UndoCanPutBack(change)) return;
    if (kind == L"file") {
        UndoFile(change);
        return;
    }
    const std::optional<registry::RegistryRoot> root = registry::RootFromShortName(FieldText(change.record, "root"));
    const std::wstring key = FieldText(change.record, "key");
    if (!root) {
        Failed(key, L"unknown root");
        return;
    }
    const std::wstring where = registry::RootShortName(*root) + L"\\" + key;
    if (kind == L"value") UndoValue(change, registry::ToHkey(*root), where);
    if (kind == L"key") UndoKey(change, registry::ToHkey(*root), where);
    if (kind == L"tree") UndoTree(change, registry::ToHkey(*root), where);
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
        LSTATUS status = ERROR_SUCCESS;
        if (before->kind == ValueState::Kind::Absent) {
            host::UniqueRegKey opened;
            status = RegOpenKeyExW(root, key.c_str(), REG_OPTION_OPEN_LINK, KEY_SET_VALUE, opened.Put());
            if (status == ERROR_SUCCESS) status = RegDeleteValueW(opened.Get(), name.c_str());
        } else {
            host::UniqueRegKey opened;
            status = RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, opened.Put(), nullptr);
            if (status == ERROR_SUCCESS) {
                status = RegSetValueExW(opened.Get(), name.c_str(), 0, before->type, before->data.data(),
                                        static_cast<DWORD>(before->data.size()));
            }
        }
        if (status != ERROR_SUCCESS) {
            Failed(what, ErrorText(static_cast<DWORD>(status)));
            return;
        }
        Restored(what);
    }
    const std::wstring created = FieldText(change.record, "created");
    if (!created.empty()) DeleteEmptyKeys(root, key, created);
}

void Undo::UndoKey(const Change& change, HKEY root, const std::wstring& where) {
    const std::wstring created = FieldText(change.record, "created");
    host::UniqueRegKey probe;
    if (RegOpenKeyExW(root, created.c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, probe.Put()) == ERROR_FILE_NOT_FOUND) {
        return;  // already gone
    }
    probe.Reset();
    if (DeleteEmptyKeys(root, FieldText(change.record, "key"), created)) {
        Restored(where + L" (created by the run, removed)");
    } else {
        Kept(where);
    }
}

void Undo::UndoTree(const Change& change, HKEY root, const std::wstring& where) {
    const std::optional<host::ByteArray> bytes = ReadWholeFile(folder_ + L"\\" + FieldText(change.record, "data"));
    const std::optional<KeyTreeSnapshot> snapshot = bytes ? DeserializeSnapshot(*bytes) : std::nullopt;
    if (!snapshot) {
        Failed(where, L"its saved tree could not be read");
        return;
    }
    const std::wstring key = FieldText(change.record, "key");
    int recreated = 0;
    int kept = 0;
    DWORD firstError = ERROR_SUCCESS;
    for (const SnapshotKey& saved : snapshot->keys) {
        const std::wstring path = saved.path.empty() ? key : key + L"\\" + saved.path;
        host::UniqueRegKey opened;
        LSTATUS status = RegOpenKeyExW(root, path.c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE | KEY_SET_VALUE, opened.Put());
        const bool existed = status != ERROR_FILE_NOT_FOUND;
        if (!existed) {
            const DWORD options = saved.isLink ? REG_OPTION_CREATE_LINK : 0;
            const REGSAM access = KEY_QUERY_VALUE | KEY_SET_VALUE | (saved.isLink ? KEY_CREATE_LINK : 0);
            status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, options, access, nullptr, opened.Put(), nullptr);
            if (status == ERROR_SUCCESS) ++recreated;
        }
        if (status != ERROR_SUCCESS) {
            // A key the delete left keeps its values; only its descriptor is put back below.
            if (!existed && firstError == ERROR_SUCCESS) firstError = static_cast<DWORD>(status);
            continue;
        }
        if (saved.isLink) {
            if (!existed) {
                RegSetValueExW(opened.Get(), L"SymbolicLinkValue", 0, REG_LINK, saved.link.data(),
                               static_cast<DWORD>(saved.link.size()));
            }
            continue;
        }
        for (const SnapshotValue& value : saved.values) {
            const ValueState current = ReadValueState(opened.Get(), L"", value.name);
            if (current.kind == ValueState::Kind::Present) {
                if (current.type != value.type || current.data != value.data) ++kept;
                continue;
            }
            const LSTATUS set = RegSetValueExW(opened.Get(), value.name.c_str(), 0, value.type, value.data.data(),
                                               static_cast<DWORD>(value.data.size()));
            if (set != ERROR_SUCCESS && firstError == ERROR_SUCCESS) firstError = static_cast<DWORD>(set);
        }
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
    const std::optional<host::ByteArray> saved = ReadWholeFile(folder_ + L"\\" + data);
    if (!saved) {
        Failed(path, L"its saved copy could not be read");
        return;
    }
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (ReadWholeFile(path) != saved) Kept(path);
        return;
    }
    if (!WriteWholeFile(path, *saved)) {
        Failed(path, ErrorText(GetLastError()));
        return;
    }
    const std::wstring attributes = FieldText(change.record, "attributes");
    if (!attributes.empty()) SetFileAttributesW(path.c_str(), static_cast<DWORD>(std::wcstoul(attributes.c_str(), nullptr, 10)));
    Restored(path);
}

bool MarkUndone(const std::wstring& folder) {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    wchar_t when[40] = {};
    std::swprintf(when, 40, L"%04u-%02u-%02u %02u:%02u:%02u UTC", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    JsonLine line;
    line.Add("undone", std::wstring_view(when));
    const std::string text = line.Text();
    const host::UniqueFileHandle manifest(CreateFileW((folder + L"\\" + kManifestName).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return manifest && WriteFile(manifest.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           FlushFileBuffers(manifest.Get());
}

}  // namespace

UndoSummary UndoRun(const std::wstring& folder, const Log& log) {
    Undo undo(folder, log);
    const std::optional<std::vector<JsonFields>> manifest = ReadManifest(folder);
    if (!manifest || manifest->empty()) {
        undo.summary.unreadable = true;
        log(L"The journal of this run could not be read: nothing was changed.");
        return undo.summary;
    }
    for (const JsonFields& line : *manifest) {
        if (line.contains("undone")) {
            undo.summary.alreadyUndone = true;
            log(L"This repair run was already undone: nothing was changed.");
            return undo.summary;
        }
    }
    const std::vector<Change> changes = PairChanges(*manifest);
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) undo.Run(*change);
    if (!MarkUndone(folder)) log(L"The journal could not be marked as undone.");
    const UndoSummary& s = undo.summary;
    log(L"Undo finished: " + std::to_wstring(s.restored) + L" restored, " + std::to_wstring(s.kept) +
        L" kept as changed after the run, " + std::to_wstring(s.notReversible) + L" not reversible, " +
        std::to_wstring(s.failed) + L" failed.");
    return undo.summary;
}

}  // namespace tarvo::journal
