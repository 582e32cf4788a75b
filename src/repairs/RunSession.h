#pragma once
// One repair run, the window's and the console program's alike: the run's journal, begun at its start
// under the journal root, the repair sequence through the one step executor, and the journal's end
// line (done, or cancelled when a stop request ended the run).
#include <functional>
#include <string>
#include <vector>

#include "repairs/StepExecutor.h"

namespace tarvo::repairs {

struct RunSetup {
    std::wstring windowsFolder;                   // without a trailing backslash; "" when unknown
    system::CommandLauncher* launcher = nullptr;  // null: every command fails
    std::wstring journalRoot;                     // "": no journal (none found, or none asked for)
    std::function<bool()> stopRequested{};        // asked before every step; none: never
};

struct RunSummary {
    std::vector<int> ranOptions;     // the options whose groups ran, in the order the run reached them
    bool cancelled = false;          // a stop request ended the run
    bool stoppedForJournal = false;  // a record could not be written and the host did not agree to go on
    std::wstring journalFolder;      // "" without a journal, or when it could not be written
    std::wstring journalFailure;     // why it could not be written
};

// `ran` sees each group that ran and what its changes did. The journal is closed when it returns; one
// that recorded no change leaves no folder.
RunSummary RunSession(RunHost& host, registry::cRegistry& registry, RunSetup setup, const StepExecutor::GroupRan& ran = {});

}  // namespace tarvo::repairs
