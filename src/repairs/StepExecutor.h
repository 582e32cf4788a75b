#pragma once
// The one executor of repair steps. It runs a group or the whole run against one context under the
// skip-a-failed-statement policy: a step that fails is abandoned and the next one runs. Unlike the
// old resume-next, every change reports its true outcome: a group's success line appears only when
// all its changes succeeded, and a failure line names how many failed and the first key or file.
//
// Commands are set going as they come and may start side by side; their outcomes are taken in order
// before the next step of any other kind, before anything is logged, and before the run returns, so
// the log, the journal and the groups' results read as if each start had been waited for. A command
// counts as failed when it did not start or, with a launcher that waits, when it ended with an exit
// code other than 0 or was still running at the launcher's time limit.
//
// A row whose target is already as it wants it (a value holding exactly the type and bytes it would
// write, a key that exists, nothing left to delete) is no change: it is not journaled or counted,
// only noted in the group's tally. Running the same repair twice changes nothing the second time.
// What is already as wanted, and which files a sweep deletes, is read by CheckStep, the reading the
// plan and the scan share.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "journal/RunJournal.h"
#include "registry/cRegistry.h"
#include "repairs/ChangeReport.h"
#include "repairs/RepairStep.h"
#include "repairs/RunHost.h"
#include "repairs/StepCheck.h"
#include "system/CommandLauncher.h"

namespace tarvo::repairs {

// Everything a run reaches the machine through.
struct RunContext {
    RunHost& host;
    registry::cRegistry& registry;      // the window's one object; its properties carry between steps
    std::wstring windowsFolder;         // without a trailing backslash; "" when unknown (no file is touched)
    system::CommandLauncher* launcher;  // null: every command fails
    journal::RunJournal* journal = nullptr;  // null: changes are made without a record
};

class StepExecutor {
public:
    explicit StepExecutor(RunContext& context) : context_(context) {}

    // Each entry in order; an option's check box is read when its entry is reached, and the journal
    // notes each ticked option the first time. `ran`, when given, gets each group that ran and what
    // its changes did.
    using GroupRan = std::function<void(const RunEntry& entry, const GroupTally& tally)>;
    void RunSequence(std::span<const RunEntry> run, const GroupRan& ran = {}) noexcept;
    // One group; returns what its changes did.
    GroupTally RunGroup(const RepairGroup& group) noexcept;

    // Ends the run after `count` changes, as if the process had ended there (for tests of a run cut
    // short). Negative: never.
    void StopAfterChanges(int count) { stopAfter_ = count; }
    // Asked before every step (and before every file a file sweep deletes): once it answers true the run
    // ends there, as a cancelled run, after the outcomes of the changes made so far are taken.
    void StopWhen(std::function<bool()> requested) { stopRequested_ = std::move(requested); }
    int ChangesMade() const { return changesMade_; }
    // The run stopped before a change because its record could not be written and the host did not
    // agree to go on without one.
    bool StoppedForJournal() const { return journalConsent_ == false; }
    // True when StopWhen ended the run before its last step.
    bool Cancelled() const { return cancelled_; }

private:
    using SharedTally = std::shared_ptr<GroupTally>;
    // The group's steps; what must follow a start still under way (its line, its failure line) is
    // left for Settle.
    SharedTally RunSteps(const RepairGroup& group) noexcept;
    // Takes the outcome of every start under way and does what waited for them, in order.
    void Settle() noexcept;
    // `action` now, or after the starts under way when there are any.
    void AfterStarts(std::function<void()> action);
    void Apply(const RepairStep& step, GroupTally& tally);
    // Runs one change: `record` journals what is about to change and returns the record's number (0:
    // none), then `change` returns "" on success or the reason it failed, and the outcome is journaled.
    template <typename Record, typename Change>
    void MakeChange(GroupTally& tally, const std::wstring& target, Record record, Change change);
    // The same for a change that records itself: `change(journalFirst)` calls journalFirst(record)
    // before it changes anything.
    template <typename Change>
    void RecordedChange(GroupTally& tally, const std::wstring& target, Change change);
    // Counts a change made and ends the run when StopAfterChanges says so.
    void CountChange();
    // A change's outcome ("" done, otherwise why it failed) into the tally and the journal.
    void Conclude(GroupTally& tally, const std::wstring& target, int recorded, const std::wstring& reason);
    void NoteJournalFailure() noexcept;
    // Whether the change of `target` may be made when the journal has failed: the host is asked
    // once; a No stops the run here. Changes made without a record are named in the log.
    bool MayChangeWithoutRecord(const std::wstring& target) noexcept;
    // A change through the registry object; a RegistryError is explained by what `access` to the key
    // the platform refuses.
    template <typename Record, typename Operation>
    void RegistryChange(const RepairStep& step, GroupTally& tally, REGSAM access, Record record, Operation operation);
    bool RefusedAsLink(const RepairStep& step, GroupTally& tally);
    // What the step would change (StepCheck); when nothing, the tally notes it as already as wanted.
    std::vector<PendingChange> Changes(const RepairStep& step, GroupTally& tally) const;
    void RemoveFile(const std::wstring& path, GroupTally& tally);
    void SetValue(const RepairStep& step, GroupTally& tally);
    void DeleteValueUnlessEmpty(const RepairStep& step, GroupTally& tally);
    void CreateKey(const RepairStep& step, GroupTally& tally);
    void DeleteKeyTree(const RepairStep& step, GroupTally& tally);
    void DeleteWindowsFile(const RepairStep& step, GroupTally& tally);
    void DeleteOemInfFiles(const RepairStep& step, GroupTally& tally);
    void DeleteEmptyDrivers(const RepairStep& step, GroupTally& tally);
    void StartCommand(const RepairStep& step, const SharedTally& tally);
    void SetProgramFilesFolder(GroupTally& tally);
    void Log(const std::wstring& text) noexcept;
    bool Ticked(int option) noexcept;
    // Whether the run is to end here: cut short, or asked to stop.
    bool Stopping() noexcept;
    const std::wstring& WindowsFolder() const;

    RunContext& context_;
    int changesMade_ = 0;
    int stopAfter_ = -1;
    bool stopped_ = false;
    bool cancelled_ = false;
    std::function<bool()> stopRequested_;
    bool journalFailureShown_ = false;
    bool setAsideShown_ = false;  // an untrusted journal root was set aside: said once
    std::optional<bool> journalConsent_;  // the host's answer to going on without a journal
    std::wstring failedTarget_;  // set by a change whose failure lies below its target: what to name
    std::vector<std::function<void()>> afterStarts_;  // the first one takes a start's outcome
};

}  // namespace tarvo::repairs
