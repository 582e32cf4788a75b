/*
 * Writes one run's journal. The constructor makes a uniquely named protected folder and its
 * manifest, then writes the header. Each Begin* call numbers a change, writes any data file first
 * and then the change's record. End appends the change's outcome, and Finish appends the end line.
 * changes_ counts the numbers given out, and openValues_ carries a value change's address from
 * BeginValue to End. The first failure is kept in failure_. After it, Append writes nothing, but
 * WriteLine still writes while the manifest stays open, which only a data-file failure allows.
 */
#include "journal/RunJournal.h"

#include <cstdio>

#include "host/SystemErrorText.h"
#include "journal/JournalFolder.h"
#include "journal/RegistryState.h"
#include "registry/RootNames.h"

namespace tarvo::journal {

void AddState(JsonLine& line, const char* kind, const char* type, const char* data, const ValueState& state) {
    switch (state.kind) {
    // Absent and unreadable states write only the kind field. Only a present value adds its type
    // and hex bytes.
    case ValueState::Kind::Absent: line.Add(kind, std::wstring_view(L"absent")); return;
    case ValueState::Kind::Unreadable: line.Add(kind, std::wstring_view(L"unreadable")); return;
    case ValueState::Kind::Present:
        line.Add(kind, std::wstring_view(L"present"));
        line.Add(type, static_cast<std::int64_t>(state.type));
        line.Add(data, ToHex(state.data));
        return;
    }
}

std::wstring JournalErrorWords(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return L"disk full";
    case ERROR_ACCESS_DENIED: return L"access denied";
    case ERROR_PATH_NOT_FOUND: return L"path not found";
    case ERROR_SUCCESS: return L"the system gave no reason";
    default: {
        std::wstring text = host::SystemErrorText(error);
        while (!text.empty() && (text.back() == L'.' || text.back() == L' ')) text.pop_back();
        return text;
    }
    }
}

std::wstring RunId(const SYSTEMTIME& utc) {
    wchar_t text[32] = {};
    // For 2026-12-07 10:15:00 this gives "20261207T101500Z", 16 characters, well within the
    // 32-character buffer.
    std::swprintf(text, 32, L"%04u%02u%02uT%02u%02u%02uZ", utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute,
                  utc.wSecond);
    return text;
}

std::optional<host::ByteArray> ReadWholeFile(const std::wstring& path) {
    const host::UniqueFileHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // The size limit keeps the whole file within one ReadFile call, whose length is a DWORD. A
    // file that cannot be opened or sized also gives nothing.
    if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF) return std::nullopt;
    host::ByteArray bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    // An empty file skips the read and yields an empty copy. A short read counts as a failure.
    if (!bytes.empty() && (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) ||
                           got != bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

bool WriteWholeFile(const std::wstring& path, const host::ByteArray& bytes) {
    const host::UniqueFileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file &&
           (bytes.empty() ||
            (WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size())) &&
           FlushFileBuffers(file.Get());
}

RunJournal::RunJournal(const std::wstring& journalRoot, const SYSTEMTIME& startUtc, const FolderTrust& trust) {
    if (const std::wstring failure = PrepareRoot(journalRoot, setAside_, trust); !failure.empty()) {
        // folder_ stays empty here, so the destructor, Finish and NoteUnrecorded leave no folder
        // and write nothing.
        failure_ = failure;
        failureCode_ = GetLastError();
        return;
    }
    const std::wstring id = RunId(startUtc);
    // Two runs within one second get "-2", "-3"... after the time. A folder found with the name is
    // never written into: only one this journal made is.
    for (int attempt = 1; attempt < 100 && folder_.empty(); ++attempt) {
        const std::wstring candidate = journalRoot + L"\\" + id + (attempt > 1 ? L"-" + std::to_wstring(attempt) : L"");
        if (trust.MakeProtected(candidate)) {
            folder_ = candidate;
        } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
            Fail(GetLastError(), candidate);
            return;
        }
    }
    if (folder_.empty()) {
        // All 99 names were taken; the failure names the base id.
        Fail(ERROR_ALREADY_EXISTS, journalRoot + L"\\" + id);
        return;
    }
    const std::wstring manifest = folder_ + L"\\" + kManifestName;
    // CREATE_NEW fails instead of opening a manifest already present in the folder.
    // FILE_SHARE_READ lets readers open it while the run writes.
    manifest_.Reset(CreateFileW(manifest.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!manifest_) {
        Fail(GetLastError(), manifest);
        return;
    }
    JsonLine header;
    // "run" is the folder name alone, for example "20261207T101500Z-2", cut after the root and its
    // backslash.
    header.Add("journal", std::int64_t{kManifestVersion}).Add("run", std::wstring_view(folder_).substr(journalRoot.size() + 1))
        .Add("started", UtcText(startUtc));
    // Old runs are pruned only once the header is written, so a journal that failed at its start
    // prunes nothing.
    if (Append(header)) PruneRuns(journalRoot, kRunsKept, folder_, trust);
}

RunJournal::~RunJournal() {
    // A run that changed nothing leaves nothing to undo, and must not push out one that did.
    if (changes_ != 0 || folder_.empty()) return;
    // The manifest handle is closed first because it is still open on a file inside the folder
    // being removed.
    manifest_.Reset();
    RemoveFolderTree(folder_);
}

void RunJournal::Fail(DWORD error, const std::wstring& what, bool manifestLost) {
    // A write that stored less than it was given without an error ran out of room.
    if (error == ERROR_SUCCESS) error = ERROR_HANDLE_DISK_FULL;
    // Only the first failure is kept. Later ones, often caused by it, do not overwrite its words
    // or code.
    if (failure_.empty()) {
        failure_ = JournalErrorWords(error) + L": " + what;
        failureCode_ = error;
    }
    // Closing the manifest makes every later WriteLine return false, so no line follows the
    // failure.
    if (manifestLost) manifest_.Reset();
}

bool RunJournal::Append(const JsonLine& line, bool flush) { return !Failed() && WriteLine(line, flush); }

bool AppendLine(HANDLE file, const JsonLine& line, bool flush) {
    const std::string text = line.Text();
    DWORD written = 0;
    // A write that stores fewer bytes than the line counts as a failure. Fail then reads
    // GetLastError, and ERROR_SUCCESS there becomes disk full.
    return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size() &&
           (!flush || FlushFileBuffers(file));
}

bool RunJournal::WriteLine(const JsonLine& line, bool flush) {
    if (!manifest_) return false;
    if (!AppendLine(manifest_.Get(), line, flush)) {
        Fail(GetLastError(), folder_ + L"\\" + kManifestName);
        return false;
    }
    return true;
}

bool RunJournal::WriteDataFile(const std::wstring& name, const host::ByteArray& bytes) {
    if (Failed()) return false;
    if (!WriteWholeFile(folder_ + L"\\" + name, bytes)) {
        // The manifest itself may still take the lines that say what goes unrecorded.
        Fail(GetLastError(), folder_ + L"\\" + name, false);
        return false;
    }
    return true;
}

// The caller has already incremented changes_, so the number returned is the one just put in the
// record. A failed append returns 0.
int RunJournal::Begin(JsonLine& record, bool flush) { return Append(record, flush) ? changes_ : 0; }

int RunJournal::BeginValue(registry::RegistryRoot root, const std::wstring& key, const std::wstring& name) {
    if (Failed()) return 0;
    const HKEY rootKey = registry::ToHkey(root);
    // The state is read before the record is written, so the record holds what undo must restore.
    const ValueState before = ReadValueState(rootKey, key, name);
    JsonLine record;
    record.Add("change", std::int64_t{++changes_}).Add("kind", std::wstring_view(L"value"))
        .Add("root", registry::RootShortName(root)).Add("key", key).Add("name", name);
    AddState(record, "before", "type", "data", before);
    if (const std::optional<std::wstring> created = FirstMissingKey(rootKey, key)) record.Add("created", *created);
    const int change = Begin(record);
    // Only a recorded change is remembered, so End reads the after state for it alone.
    if (change) openValues_[change] = {rootKey, key, name};
    return change;
}

int RunJournal::BeginKey(registry::RegistryRoot root, const std::wstring& key) {
    if (Failed()) return 0;
    const std::optional<std::wstring> created = FirstMissingKey(registry::ToHkey(root), key);
    // No number is taken here, so changes_ stays unchanged for a key that already exists.
    if (!created) return 0;  // the key exists: creating it changes nothing
    JsonLine record;
    record.Add("change", std::int64_t{++changes_}).Add("kind", std::wstring_view(L"key"))
        .Add("root", registry::RootShortName(root)).Add("key", key).Add("created", *created);
    return Begin(record);
}

int RunJournal::BeginTree(registry::RegistryRoot root, const std::wstring& key, const KeyTreeSnapshot& snapshot) {
    if (Failed()) return 0;
    const int change = ++changes_;
    const std::wstring data = DataFileName(change, L"tree");
    // The data file is written and flushed before its record, so any record written names a data
    // file already on disk. If the data file fails, the change number stays counted, which keeps
    // the folder for the unrecorded line.
    if (!WriteDataFile(data, SerializeSnapshot(snapshot))) return 0;
    JsonLine record;
    record.Add("change", std::int64_t{change}).Add("kind", std::wstring_view(L"tree"))
        .Add("root", registry::RootShortName(root)).Add("key", key).Add("data", data)
        .Add("keys", static_cast<std::int64_t>(snapshot.keys.size()))
        .Add("values", static_cast<std::int64_t>(ValueCount(snapshot))).Add("complete", snapshot.complete);
    return Begin(record);
}

int RunJournal::BeginFile(const std::wstring& path) {
    if (Failed()) return 0;
    const int change = ++changes_;
    const std::wstring data = DataFileName(change, L"file");
    // If the attributes cannot be read, INVALID_FILE_ATTRIBUTES (4294967295) is recorded as it
    // stands.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A file that cannot be read is recorded without a copy: its undo then says so.
    const std::optional<host::ByteArray> bytes = ReadWholeFile(path);
    if (bytes && !WriteDataFile(data, *bytes)) return 0;
    JsonLine record;
    record.Add("change", std::int64_t{change}).Add("kind", std::wstring_view(L"file")).Add("path", path)
        .Add("attributes", static_cast<std::int64_t>(attributes));
    if (bytes) record.Add("data", data).Add("size", static_cast<std::int64_t>(bytes->size()));
    return Begin(record);
}

int RunJournal::BeginCommand(const std::wstring& line) {
    if (Failed()) return 0;
    JsonLine record;
    record.Add("change", std::int64_t{++changes_}).Add("kind", std::wstring_view(L"command")).Add("line", line)
        .Add("reversible", false);
    return Begin(record, false);
}

void RunJournal::End(int change, const std::wstring& failure) {
    // Change 0 means nothing was recorded, so there is no outcome to pair with it.
    if (change == 0 || Failed()) return;
    JsonLine record;
    record.Add("change", std::int64_t{change}).Add("outcome", std::wstring_view(failure.empty() ? L"done" : L"failed"));
    if (!failure.empty()) record.Add("error", failure);
    if (const auto value = openValues_.find(change); value != openValues_.end()) {
        AddState(record, "after", "afterType", "afterData",
                 ReadValueState(value->second.root, value->second.key, value->second.name));
        // The entry is removed so an address is read for its after state at most once.
        openValues_.erase(value);
    }
    // Flushed with the next record: an outcome lost to a power cut only makes undo put that change
    // back without first comparing it with the state the run left.
    Append(record, false);
}

std::wstring RunJournal::FailureText() const {
    // A failure with no stored code falls back to ERROR_WRITE_FAULT's text, so the result is never
    // the text for success.
    std::wstring text = host::SystemErrorText(failureCode_ ? failureCode_ : static_cast<DWORD>(ERROR_WRITE_FAULT));
    while (!text.empty() && (text.back() == L'.' || text.back() == L' ')) text.pop_back();
    return text;
}

int RunJournal::BeginUnlock(registry::RegistryRoot root, const std::wstring& key, const host::ByteArray& descriptor) {
    if (Failed()) return 0;
    JsonLine record;
    record.Add("change", std::int64_t{++changes_}).Add("kind", std::wstring_view(L"unlock"))
        .Add("root", registry::RootShortName(root)).Add("key", key).Add("descriptor", ToHex(descriptor));
    return Begin(record);
}

void RunJournal::Finish(bool cancelled) {
    if (folder_.empty() || changes_ == 0) return;  // a run without changes leaves no folder
    SYSTEMTIME now{};
    GetSystemTime(&now);
    JsonLine line;
    line.Add("ended", UtcText(now)).Add("status", std::wstring_view(cancelled ? L"cancelled" : L"done"));
    // WriteLine rather than Append, so the end line is written even after a failure, as long as
    // the manifest is still open.
    WriteLine(line, true);  // also after a failed data file: the run did end
}

void RunJournal::NoteUnrecorded(const std::wstring& target) {
    if (folder_.empty()) return;
    JsonLine line;
    line.Add("unrecorded", target);
    WriteLine(line, true);  // only after a failed data file, whose change keeps the folder
}

void RunJournal::NoteOption(int option) {
    JsonLine record;
    record.Add("option", std::int64_t{option});
    // If the journal has failed, the option note is dropped like any other record.
    Append(record, false);
}

}  // namespace tarvo::journal
