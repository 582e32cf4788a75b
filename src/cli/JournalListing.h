#pragma once
// The journaled runs as "tarvo-repair journal" lists them: when each ran, which options it changed
// things for, how many changes it made and how many failed, and whether it was undone.
#include <span>
#include <string>
#include <vector>

#include "journal/JournalFolder.h"
#include "journal/JsonLine.h"

namespace tarvo::cli {

struct RunListing {
    journal::JournaledRun run;
    std::vector<int> options;  // ascending; the groups that run in every run are not options
    int changes = 0;
    int failed = 0;
    int notReversible = 0;     // commands
};

// Every run of the journal root, oldest first; a run whose manifest cannot be read is left out.
std::vector<RunListing> ListJournal(const std::wstring& root);

// The options whose groups made the manifest's changes. The manifest keeps the run's order, so each
// change is matched to the first group at or after the previous change's group that makes it: a value
// written by two options' groups is given to the one that ran.
std::vector<int> OptionsOfRun(std::span<const journal::JsonFields> manifest);

}  // namespace tarvo::cli
