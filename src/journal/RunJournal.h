#pragma once
// The journal of one repair run: a folder named by the run's UTC start time under the journal root,
// holding manifest.jsonl (one JSON object per line: a header, then for each change a record of what
// is about to change and, once made, its outcome) and the data files the records name (key trees,
// copies of deleted files). Every record is written and flushed to disk before its change is made,
// so a run cut short leaves a journal that undoes everything done up to that point.
//
// A journal that cannot be written never stops a run: Failed() tells, and the records that follow
// are skipped. A run that recorded no change leaves no folder behind.
#include <windows.h>

#include <map>
#include <string>

#include "host/UniqueHandle.h"
#include "journal/FolderTrust.h"
#include "journal/JsonLine.h"
#include "journal/KeyTreeSnapshot.h"
#include "journal/RegistryState.h"
#include "registry/cRegistry.h"

namespace tarvo::journal {

inline constexpr int kRunsKept = 20;
// Version 2 manifests note each option the run reached ({"option":4}); version 1 ones did not.
// Version 3 ones end with {"ended":...,"status":...} when the run ended, so its absence means the
// process ended inside the run.
inline constexpr int kManifestVersion = 3;
inline constexpr int kEndLineVersion = 3;
inline constexpr wchar_t kManifestName[] = L"manifest.jsonl";

class RunJournal {
public:
    // Makes the run's folder with the protected descriptor (and the root: an untrusted one is set
    // aside first), writes the header, and prunes the root's runs (see PruneRuns).
    RunJournal(const std::wstring& journalRoot, const SYSTEMTIME& startUtc,
               const FolderTrust& trust = SystemFolderTrust());
    ~RunJournal();
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    bool Failed() const { return !failure_.empty(); }
    // Why the journal could not be written: "<reason>: <file or folder>".
    const std::wstring& Failure() const { return failure_; }
    // The system's own text for that failure ("There is not enough space on the disk"), never an
    // empty or zero error.
    std::wstring FailureText() const;
    const std::wstring& Folder() const { return folder_; }
    // The changes recorded so far; a run that ends with none leaves no folder.
    int Changes() const { return changes_; }
    // The new name of an untrusted journal root this journal put aside before making a new one; "".
    const std::wstring& SetAside() const { return setAside_; }

    // Each records what the change is about to change and returns the change's number, or 0 when
    // nothing was recorded (nothing to undo, or the journal failed).
    // A value about to be set or deleted: its type and bytes, or that it does not exist, and the first
    // key of its path that the write would create.
    int BeginValue(registry::RegistryRoot root, const std::wstring& key, const std::wstring& name);
    // A key about to be created: the first key of its path that does not exist yet (0 when none).
    int BeginKey(registry::RegistryRoot root, const std::wstring& key);
    // A key tree about to be deleted, saved as <n>.tree.
    int BeginTree(registry::RegistryRoot root, const std::wstring& key, const KeyTreeSnapshot& snapshot);
    // A file about to be deleted, copied as <n>.file with its attributes.
    int BeginFile(const std::wstring& path);
    // A command about to be started: not reversible, so its record is not flushed before the start.
    int BeginCommand(const std::wstring& line);
    // A key about to be unlocked (an allow-Everyone entry added) so that it can be read before its
    // tree is deleted: the descriptor it has now. Flushed before the unlock, like every record.
    int BeginUnlock(registry::RegistryRoot root, const std::wstring& key, const host::ByteArray& descriptor);
    // The outcome of change `change`: "" done, otherwise the reason it failed. A value's record gets
    // the state it was left in.
    void End(int change, const std::wstring& failure);
    // The run reached the groups of ticked option `option` (a check box is read when its groups come).
    // Written with the next record, so it costs no flush of its own.
    void NoteOption(int option);
    // The run ended, completely or cancelled by the user; a manifest without this line belongs to a
    // run that was cut short (killed, a power cut), whose changes after its last record are unknown.
    void Finish(bool cancelled);
    // `target` is about to change without a record ({"unrecorded":...}), so an undo can say what it
    // cannot put back. Written only while the manifest still takes lines (the failure was in a data
    // file); lost otherwise, like the records.
    void NoteUnrecorded(const std::wstring& target);

private:
    int Begin(JsonLine& record, bool flush = true);
    bool Append(const JsonLine& line, bool flush = true);
    // Writes to the manifest while it is open, also after the journal failed.
    bool WriteLine(const JsonLine& line, bool flush);
    bool WriteDataFile(const std::wstring& name, const host::ByteArray& bytes);
    void Fail(DWORD error, const std::wstring& what, bool manifestLost = true);

    struct ValueAddress {
        HKEY root;
        std::wstring key;
        std::wstring name;
    };
    std::wstring folder_;
    std::wstring failure_;
    DWORD failureCode_ = ERROR_SUCCESS;
    std::wstring setAside_;
    host::UniqueFileHandle manifest_;
    int changes_ = 0;
    std::map<int, ValueAddress> openValues_;
};

// Why a journal file or folder could not be written, in a few words: "disk full", "access denied",
// else the system's text for the error.
std::wstring JournalErrorWords(DWORD error);

// A value's state as the fields `kind` ("absent", "present", "unreadable"), `type` and `data` (hex).
void AddState(JsonLine& line, const char* kind, const char* type, const char* data, const ValueState& state);

// "20261207T101500Z" for 2026-12-07 10:15:00 UTC.
std::wstring RunId(const SYSTEMTIME& utc);

// Writes `line` at the end of `file` (opened for appending), flushed to disk when `flush` asks.
bool AppendLine(HANDLE file, const JsonLine& line, bool flush);

// Whole-file read and write; the write is flushed to disk before it returns.
std::optional<host::ByteArray> ReadWholeFile(const std::wstring& path);
bool WriteWholeFile(const std::wstring& path, const host::ByteArray& bytes);

}  // namespace tarvo::journal
