#pragma once
// One repair run, the window's and the console program's alike: the executor's context, the run's
// journal (begun at the run's start under the journal root), the repair sequence through the one
// step executor, the options whose groups ran, and the journal's end line.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "journal/RunJournal.h"
#include "repairs/StepExecutor.h"

namespace tarvo::repairs {

class RunSession {
public:
    struct Setup {
        std::wstring windowsFolder;                   // without a trailing backslash; "" when unknown
        system::CommandLauncher* launcher = nullptr;  // null: every command fails
        std::wstring journalRoot;                     // "": no journal (none found, or none asked for)
        std::function<bool()> stopRequested{};        // asked before every step; none: never
    };

    // Begins the journal now: its folder is named by this moment.
    RunSession(RunHost& host, registry::cRegistry& registry, Setup setup);
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // The repair sequence; `ran` sees each group that ran and what its changes did.
    void Run(const StepExecutor::GroupRan& ran = {}) noexcept;
    // The journal's end line (done, or cancelled when a stop request ended the run), and its manifest
    // closed so it can be read back; a journal that recorded no change leaves no folder.
    void Finish() noexcept;

    // Null without a journal, and after Finish.
    const journal::RunJournal* Journal() const { return journal_ ? &*journal_ : nullptr; }
    // The options whose groups ran, in the order the run reached them.
    const std::vector<int>& RanOptions() const { return ranOptions_; }
    bool Cancelled() const { return executor_.Cancelled(); }
    bool StoppedForJournal() const { return executor_.StoppedForJournal(); }

private:
    std::optional<journal::RunJournal> journal_;
    RunContext context_;
    StepExecutor executor_;
    std::vector<int> ranOptions_;
};

}  // namespace tarvo::repairs
