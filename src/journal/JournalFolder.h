#pragma once
// The journal root and the runs it holds: where the program keeps them, which of them can be
// trusted, which is the last one, and keeping only the newest.
//
// Nothing is read from a folder that fails the trust check (see FolderTrust.h): not the root, not a
// run folder. A trusted run folder's manifest is read through the manifest checks; a run whose
// manifest is refused is listed with its reason but never chosen as the last run.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "host/UniqueHandle.h"
#include "host/Variant.h"
#include "journal/FolderTrust.h"
#include "journal/ManifestCheck.h"
#include "journal/UndoScope.h"

namespace tarvo::journal {

// %ProgramData%\Tarvo USB Repair\Journal; "" when the ProgramData folder cannot be found.
std::wstring DefaultJournalRoot();

// How far a run's recorded start may lie ahead of the clock before the run is taken as planted.
inline constexpr ULONGLONG kFutureToleranceMinutes = 5;

// A journaled run as the window and the console program offer it.
struct JournaledRun {
    std::wstring id;         // the folder's name: the UTC start time, e.g. "20261207T101500Z"
    std::wstring folder;     // full path
    std::wstring distrust;   // why the folder is not trusted; "" when it is (then nothing else is read)
    std::wstring refusal;    // why its manifest was refused ("line N: <reason>"); "" when it passed
    std::wstring started;    // "2026-12-07 10:15:00 UTC", as its manifest says
    ULONGLONG startedAt = 0;
    int changes = 0;            // every change record
    int reversibleChanges = 0;  // changes that undo can put back (commands are not among them)
    int failed = 0;             // changes whose outcome is a failure
    int commands = 0;           // started commands: not reversible
    bool undone = false;
    bool cutShort = false;      // its last record was cut short
    bool ended = false;         // it wrote its end line (false: killed or cut off by a power cut)
    bool outcomeMissing = false;  // a change without its outcome: the run ended inside that change
    int version = 0;            // of its manifest
    bool cancelled = false;     // it ended because it was cancelled
    // The ticked options the run reached, ascending; nothing for a manifest older than the notes.
    std::optional<std::vector<int>> options;

    bool Usable() const { return distrust.empty() && refusal.empty(); }
};

// Why the journal root cannot be used ("" when it can); a missing root holds no runs and is fine.
std::wstring RootDistrust(const std::wstring& root, const FolderTrust& trust = SystemFolderTrust());

// Every run folder of `root` (named as the journal names them, never a link), oldest first by their
// recorded start. Untrusted ones carry the reason and nothing else. `scope` adds the record checks
// against the repair tables. Nothing when the root is missing or untrusted.
std::vector<JournaledRun> ListRuns(const std::wstring& root, const UndoScope* scope = nullptr,
                                   const FolderTrust& trust = SystemFolderTrust());
// The newest usable run of `root`; nothing when there is none.
std::optional<JournaledRun> LastRun(const std::wstring& root, const UndoScope* scope = nullptr,
                                    const FolderTrust& trust = SystemFolderTrust());
// The run named `id` (a run folder's name, nothing else); nothing when there is no such folder.
std::optional<JournaledRun> FindRun(const std::wstring& root, const std::wstring& id, const UndoScope* scope = nullptr,
                                    const FolderTrust& trust = SystemFolderTrust());
// The run of `folder`, read through the checks.
JournaledRun ReadRun(const std::wstring& folder, const UndoScope* scope = nullptr,
                     const FolderTrust& trust = SystemFolderTrust());
// The manifest of the run of `folder`, checked; a refusal when it cannot be read.
ManifestReading ReadCheckedManifest(const std::wstring& folder, const UndoScope* scope);

// Makes the root ready for a new run: the missing folders on its path are made with the protected
// descriptor; an existing root that fails the trust check is renamed aside (never deleted) and a
// new protected one made. "" on success, else the failure; `setAside` gets the new name of a root
// put aside.
std::wstring PrepareRoot(const std::wstring& root, std::wstring& setAside, const FolderTrust& trust = SystemFolderTrust());

// Deletes the trusted runs beyond the newest `keep` that have something undo could put back, and
// every trusted run with nothing to put back, except `current`. Untrusted and refused folders are
// never deleted and never count. A run folder is removed without following any link in it.
void PruneRuns(const std::wstring& root, int keep, const std::wstring& current,
               const FolderTrust& trust = SystemFolderTrust());

// Removes `folder` and what it holds; a link inside is removed as a link, never followed. True when
// the folder is gone.
bool RemoveFolderTree(const std::wstring& folder);

// The file `name` of `folder`, opened with `access` only when it is a plain file of that folder: no
// link, no folder, no device. An empty handle otherwise.
host::UniqueFileHandle OpenPlainEntry(const std::wstring& folder, const std::wstring& name, DWORD access);

// A file of a run folder: a plain file (no link, no second name), read whole. Nothing otherwise.
std::optional<host::ByteArray> ReadRunFile(const std::wstring& folder, const std::wstring& name);

}  // namespace tarvo::journal
