#pragma once
// The journaled runs as "tarvo-repair journal" lists them: when each ran, which options it changed
// things for, how many changes it made and how many failed, and whether it was undone.
#include <string>
#include <vector>

#include "journal/JournalFolder.h"
#include "journal/JsonLine.h"

namespace tarvo::cli {

// How a run ended, as far as its manifest tells: an end line says finished or cancelled; without one,
// a change whose outcome is missing, or a manifest of the version that writes end lines, means the
// process ended inside the run; an older manifest does not tell.
enum class RunEnd { Finished, Cancelled, DidNotFinish, NotRecorded };

struct RunListing {
    journal::JournaledRun run;  // with the options the run noted (none for an older manifest), trust and refusal
    int changes = 0;
    int failed = 0;
    int notReversible = 0;     // commands
    RunEnd end = RunEnd::NotRecorded;
};

// "finished", "cancelled", "did-not-finish", "not-recorded".
std::wstring_view RunEndName(RunEnd end);

// Every run folder of the journal root, oldest first; untrusted and refused ones with their reason.
std::vector<RunListing> ListJournal(const std::wstring& root, const journal::UndoScope& scope);

// The line that says why the journal root's runs are not read.
std::wstring UntrustedRootLine(const std::wstring& root, const std::wstring& distrust);

}  // namespace tarvo::cli
