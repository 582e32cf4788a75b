#pragma once
// The journaled runs as "tarvo-repair journal" lists them: when each ran, which options it changed
// things for, how many changes it made and how many failed, and whether it was undone.
#include <string>
#include <vector>

#include "journal/JournalFolder.h"
#include "journal/JsonLine.h"

namespace tarvo::cli {

struct RunListing {
    journal::JournaledRun run;  // with the options the run noted (none for an older manifest), trust and refusal
    int changes = 0;
    int failed = 0;
    int notReversible = 0;     // commands
};

// Every run folder of the journal root, oldest first; untrusted and refused ones with their reason.
std::vector<RunListing> ListJournal(const std::wstring& root, const journal::UndoScope& scope);

// The line that says why the journal root's runs are not read.
std::wstring UntrustedRootLine(const std::wstring& root, const std::wstring& distrust);

}  // namespace tarvo::cli
