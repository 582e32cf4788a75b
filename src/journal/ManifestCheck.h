#pragma once
// The checks every manifest passes before anything reads it as a run: each line must be a record the
// journal writes, in the order it writes them, with well-formed fields; numbers are never coerced and
// a data file has the one name the journal gives it. With the run's undo scope, every record must
// also name a place the repair tables change. The first line that fails refuses the whole manifest,
// as "line N: <reason>".
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/JsonLine.h"
#include "journal/UndoScope.h"

namespace tarvo::journal {

// One change of a manifest: its record and, when it was written, its outcome.
struct JournaledChange {
    JsonFields record;
    std::optional<JsonFields> outcome;
    int line = 0;  // the record's line in the manifest
};

struct ManifestReading {
    std::wstring refusal;  // "line N: <reason>"; "" when every line passed
    int version = 0;
    std::wstring started;  // "2026-12-07 10:15:00 UTC"
    ULONGLONG startedAt = 0;  // the same instant in FILETIME units
    std::optional<std::vector<int>> options;  // ascending; nothing for a version 1 manifest
    std::vector<JournaledChange> changes;
    std::vector<std::wstring> unrecorded;  // changed after the journal failed, without a record
    int undoSteps = 0;  // undo's own records ({"undoing":N}) from an undo that did not complete
    bool undone = false;
    bool cutShort = false;  // the last line was cut short: the run ended while writing it
    bool ended = false;     // the run wrote its end line; without it the run was cut short
    bool cancelled = false; // it ended because the user cancelled it
};

// Checks the manifest `text` of the run folder named `runId`; `scope` null checks the form only.
ManifestReading CheckManifest(std::string_view text, std::wstring_view runId, const UndoScope* scope);

// The data file name the journal gives change `change`: "0005.tree", "0008.file".
std::wstring DataFileName(int change, std::wstring_view extension);

// "2026-12-07 10:15:00 UTC" for that instant.
std::wstring UtcText(const SYSTEMTIME& utc);
// The instant such a text names; nothing for any other text or an impossible date.
std::optional<SYSTEMTIME> ParseUtcText(std::wstring_view text);

// Whether `key` is `tree` itself or a key below it (names compared as the registry does).
bool KeyWithin(std::wstring_view key, std::wstring_view tree);

// Why `path` is not a file the run's file steps could delete ("" when it is); `size` is the size
// of its saved copy, when it has one.
std::wstring FileOutsideScope(const std::wstring& path, std::optional<std::int64_t> size, const UndoScope& scope);

// False for a command (not reversible) and for a change that failed (it changed nothing), except a
// tree delete, which may have removed part of its tree before it failed.
bool UndoCanPutBack(const JournaledChange& change);

}  // namespace tarvo::journal
