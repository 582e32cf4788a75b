#include "repairs/StepExecutor.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "host/RegistryError.h"
#include "host/TextCodec.h"
#include "journal/RegistryState.h"
#include "registry/RegistryKeyIo.h"
#include "repairs/EmptyFileRemoval.h"
#include "repairs/SkipOnError.h"
#include "repairs/SystemCommands.h"
#include "repairs/SystemRepairs.h"
#include "repairs/WindowsFolder.h"

namespace tarvo::repairs {

namespace {

// Thrown by a change's journalFirst when its record could not be written and the run may not go on
// without it: the change is not made.
struct NoRecordNoChange {};

// Why a change failed, from the exception it threw; called inside a catch block.
std::wstring CurrentExceptionReason() {
    try {
        throw;
    } catch (const std::system_error& error) {
        return ShortErrorText(static_cast<DWORD>(error.code().value()));
    } catch (const std::exception& error) {
        return host::FromAnsi(error.what());
    } catch (...) {
        return L"failed";
    }
}

std::wstring LastErrorText(const wchar_t* otherwise) {
    const DWORD error = GetLastError();
    return error ? ShortErrorText(error) : std::wstring(otherwise);
}

// Only a value the shared reading found not as wanted gets here: each one is recorded.
auto RecordValue(const RepairStep& step) {
    return [&step](journal::RunJournal& journal) {
        return journal.BeginValue(step.root, std::wstring(step.key), std::wstring(step.value));
    };
}

// Why a command counts as failed, or "" when it ran (a launcher that does not wait: when it started).
std::wstring CommandFailure(const system::StartOutcome& outcome) {
    using Ended = system::StartOutcome::Ended;
    if (!outcome.started) return outcome.error ? ShortErrorText(outcome.error) : L"could not be started";
    if (outcome.ended == Ended::StillRunning) return L"still running at the time limit";
    if (outcome.ended == Ended::Exited && outcome.error) return ShortErrorText(outcome.error);
    if (outcome.ended == Ended::Exited && outcome.exitCode != 0) return L"exit code " + std::to_wstring(outcome.exitCode);
    return {};
}

auto RecordFile(const std::wstring& path) {
    return [&path](journal::RunJournal& journal) { return journal.BeginFile(path); };
}

}  // namespace

void StepExecutor::RunSequence(std::span<const RunEntry> run, const GroupRan& ran) noexcept {
    std::vector<int> noted;  // options the journal was told of
    for (const RunEntry& entry : run) {
        if (Stopping()) break;
        if (entry.option != kAlways) {
            if (!Ticked(entry.option)) continue;
            if (context_.journal && std::find(noted.begin(), noted.end(), entry.option) == noted.end()) {
                noted.push_back(entry.option);
                SkipOnError([&] { context_.journal->NoteOption(entry.option); });
            }
        }
        const SharedTally tally = RunSteps(entry.group());
        if (ran && tally) SkipOnError([&] { AfterStarts([&ran, &entry, tally] { ran(entry, *tally); }); });
    }
    Settle();
}

GroupTally StepExecutor::RunGroup(const RepairGroup& group) noexcept {
    const SharedTally tally = RunSteps(group);
    Settle();
    return tally ? *tally : GroupTally{};
}

StepExecutor::SharedTally StepExecutor::RunSteps(const RepairGroup& group) noexcept {
    SharedTally tally;
    try {
        tally = std::make_shared<GroupTally>();
    } catch (...) {
        return nullptr;
    }
    bool lineShown = false;
    for (const RepairStep& step : group.steps) {
        if (Stopping()) {
            tally->cutShort = true;
            return tally;
        }
        if (step.kind == StepKind::StartCommand || step.kind == StepKind::Associate) {
            SkipOnError([&] { StartCommand(step, tally); });
            continue;
        }
        if (step.kind == StepKind::SuccessLine) {
            const std::wstring_view text = step.text;
            SkipOnError([&] {
                AfterStarts([this, tally, text] { Log(tally->failed ? FailureLine(text, *tally) : std::wstring(text)); });
            });
            lineShown = true;
            continue;
        }
        Settle();
        if (step.kind == StepKind::AskToContinue) {
            bool yes = false;  // a question that cannot be asked counts as No
            SkipOnError([&] { yes = context_.host.AskYesNo(std::wstring(step.text), std::wstring(step.value)); });
            if (!yes) break;
            continue;
        }
        SkipOnError([&] { Apply(step, *tally); });
        if (step.then == Then::ProgressStep) SkipOnError([&] { context_.host.ProgressStep(); });
    }
    // A group without a line of its own, or whose line came before its changes, says so at its end.
    if (!lineShown && !stopped_) {
        const std::wstring_view name = group.name;
        SkipOnError([&] { AfterStarts([this, tally, name] { if (tally->failed) Log(FailureLine(name, *tally)); }); });
    }
    return tally;
}

void StepExecutor::Settle() noexcept {
    // Whatever the actions log or start now happens at once.
    std::vector<std::function<void()>> actions;
    actions.swap(afterStarts_);
    for (const std::function<void()>& action : actions) SkipOnError(action);
}

void StepExecutor::AfterStarts(std::function<void()> action) {
    if (afterStarts_.empty()) {
        action();
    } else {
        afterStarts_.push_back(std::move(action));
    }
}

void StepExecutor::Apply(const RepairStep& step, GroupTally& tally) {
    registry::cRegistry& registry = context_.registry;
    switch (step.kind) {
    case StepKind::Set: SetValue(step, tally); return;
    case StepKind::CreateKey: CreateKey(step, tally); return;
    case StepKind::DeleteValueUnlessEmpty: DeleteValueUnlessEmpty(step, tally); return;
    case StepKind::DeleteKeyTree: DeleteKeyTree(step, tally); return;
    case StepKind::SelectRoot: registry.ClassKey(step.root); return;
    case StepKind::SelectValueType: registry.ValueType(step.type); return;
    case StepKind::SetProgramFilesFolder: SetProgramFilesFolder(tally); return;
    case StepKind::DeleteWindowsFile: DeleteWindowsFile(step, tally); return;
    case StepKind::DeleteOemInfFiles: DeleteOemInfFiles(step, tally); return;
    case StepKind::DeleteEmptyDrivers: DeleteEmptyDrivers(step, tally); return;
    case StepKind::LogLine: context_.host.AddLogLine(std::wstring(step.text)); return;
    case StepKind::Pause: context_.host.Pause(kPauseMs); return;
    case StepKind::ProgressStep: context_.host.ProgressStep(); return;
    case StepKind::BeginChanges: context_.host.BeginChanges(); return;
    case StepKind::ResetProgress: context_.host.ResetProgress(); return;
    case StepKind::StartCommand:
    case StepKind::Associate:
    case StepKind::SuccessLine:
    case StepKind::AskToContinue: return;  // handled by RunSteps
    }
}

template <typename Change>
void StepExecutor::RecordedChange(GroupTally& tally, const std::wstring& target, Change change) {
    int recorded = 0;
    const auto journalFirst = [&](const auto& record) {
        if (!context_.journal) return;
        SkipOnError([&] { recorded = record(*context_.journal); });
        NoteJournalFailure();
        if (!MayChangeWithoutRecord(target)) throw NoRecordNoChange{};
    };
    std::wstring reason;
    try {
        reason = change(journalFirst);
    } catch (const NoRecordNoChange&) {
        return;  // nothing was changed, and the run ends here
    } catch (...) {
        reason = CurrentExceptionReason();
    }
    Conclude(tally, failedTarget_.empty() ? target : failedTarget_, recorded, reason);
    failedTarget_.clear();
    CountChange();
}

void StepExecutor::Conclude(GroupTally& tally, const std::wstring& target, int recorded, const std::wstring& reason) {
    if (reason.empty()) {
        tally.Succeeded();
    } else {
        tally.Failed(reason, target);
    }
    if (context_.journal) {
        SkipOnError([&] { context_.journal->End(recorded, reason); });
        NoteJournalFailure();
    }
}

void StepExecutor::CountChange() {
    if (++changesMade_ == stopAfter_) stopped_ = true;
}

template <typename Record, typename Change>
void StepExecutor::MakeChange(GroupTally& tally, const std::wstring& target, Record record, Change change) {
    RecordedChange(tally, target, [&](const auto& journalFirst) {
        journalFirst(record);
        return change();
    });
}

bool StepExecutor::MayChangeWithoutRecord(const std::wstring& target) noexcept {
    if (!context_.journal || !context_.journal->Failed()) return true;
    if (!journalConsent_) {
        bool yes = false;  // a question that cannot be asked counts as No
        SkipOnError([&] { yes = context_.host.GoOnWithoutJournal(context_.journal->FailureText()); });
        journalConsent_ = yes;
        if (!yes) {
            stopped_ = true;
            Log(L"The journal cannot be written (" + context_.journal->FailureText() + L"): the run stopped before " +
                target + L". Nothing more was changed.");
        }
    }
    if (!*journalConsent_) return false;
    NoteJournalFailure();
    Log(L"Not undoable, made without a journal record: " + target);
    SkipOnError([&] { context_.journal->NoteUnrecorded(target); });
    return true;
}

// Said once: the run goes on, but what follows cannot be undone.
void StepExecutor::NoteJournalFailure() noexcept {
    if (!setAsideShown_ && !context_.journal->SetAside().empty()) {
        setAsideShown_ = true;
        Log(L"The journal folder was not trusted: it was set aside as " + context_.journal->SetAside() +
            L" and a new one made.");
    }
    // Said once the host agreed to go on without it (a refusal says so itself).
    if (journalFailureShown_ || !context_.journal->Failed() || journalConsent_ != true) return;
    journalFailureShown_ = true;
    Log(L"The journal could not be written (" + context_.journal->Failure() +
        L"): the changes that follow cannot be undone.");
}

template <typename Record, typename Operation>
void StepExecutor::RegistryChange(const RepairStep& step, GroupTally& tally, REGSAM access, Record record,
                                  Operation operation) {
    MakeChange(tally, RegistryPathText(step.root, step.key), record, [&]() -> std::wstring {
        try {
            operation();
            return {};
        } catch (const host::RegistryError&) {
            return ShortErrorText(WhyKeyCannotChange(step.root, step.key, access));
        }
    });
}

// A write through a registry link would change the link's target while its record names the link:
// such a key is refused, and the refusal is the change's failure.
bool StepExecutor::RefusedAsLink(const RepairStep& step, GroupTally& tally) {
    if (!registry::IsRegistryLink(registry::ToHkey(step.root), std::wstring(step.key))) return false;
    MakeChange(tally, RegistryPathText(step.root, step.key), [](journal::RunJournal&) { return 0; },
               [] { return std::wstring(L"a registry link, not written through"); });
    return true;
}

// The shared reading of the step's target (StepCheck): nothing to change is noted, not journaled.
std::vector<PendingChange> StepExecutor::Changes(const RepairStep& step, GroupTally& tally) const {
    std::vector<PendingChange> changes = CheckStep(step, {context_.windowsFolder, std::nullopt, false}).changes;
    if (changes.empty()) ++tally.alreadyAsWanted;
    return changes;
}

void StepExecutor::SetValue(const RepairStep& step, GroupTally& tally) {
    if (RefusedAsLink(step, tally)) return;
    registry::cRegistry& registry = context_.registry;
    registry.ClassKey(step.root);
    registry.ValueType(step.type);
    registry.SectionKey(std::wstring(step.key));
    registry.ValueKey(std::wstring(step.value));
    if (Changes(step, tally).empty()) return;
    RegistryChange(step, tally, KEY_SET_VALUE, RecordValue(step), [&] { registry.Value(Datum(step)); });
}

void StepExecutor::DeleteValueUnlessEmpty(const RepairStep& step, GroupTally& tally) {
    if (RefusedAsLink(step, tally)) return;
    registry::cRegistry& registry = context_.registry;
    registry.ClassKey(step.root);
    registry.SectionKey(std::wstring(step.key));
    registry.ValueKey(std::wstring(step.value));
    if (Changes(step, tally).empty()) return;
    RegistryChange(step, tally, KEY_SET_VALUE, RecordValue(step), [&] { registry.DeleteValue(); });
}

void StepExecutor::CreateKey(const RepairStep& step, GroupTally& tally) {
    registry::cRegistry& registry = context_.registry;
    registry.ClassKey(step.root);
    registry.SectionKey(std::wstring(step.key));
    if (Changes(step, tally).empty()) return;
    RegistryChange(step, tally, KEY_CREATE_SUB_KEY,
                   [&](journal::RunJournal& journal) { return journal.BeginKey(step.root, std::wstring(step.key)); },
                   [&] { registry.CreateKey(); });
}

void StepExecutor::DeleteKeyTree(const RepairStep& step, GroupTally& tally) {
    registry::cRegistry& registry = context_.registry;
    registry.ClassKey(step.root);
    registry.SectionKey(std::wstring(step.key));
    if (Changes(step, tally).empty()) return;
    const HKEY root = registry::ToHkey(step.root);
    const std::wstring key(step.key);
    RecordedChange(tally, RegistryPathText(step.root, step.key), [&](const auto& journalFirst) -> std::wstring {
        // The delete reads the whole tree, then the record and its data file go to disk, then the
        // same open keys are unlocked and deleted. The snapshot is read even without a journal: keys
        // the delete cannot remove get their descriptors back.
        // A key locked against reading gets its descriptor recorded before the read unlocks it.
        const auto recordUnlock = [&](const std::wstring& path, const host::ByteArray& descriptor) {
            if (!context_.journal) return true;
            SkipOnError([&] { context_.journal->BeginUnlock(step.root, path, descriptor); });
            return MayChangeWithoutRecord(RegistryPathText(step.root, path));
        };
        journal::SnapshotReader reader(
            key,
            [&](const journal::KeyTreeSnapshot* before) {
                if (before) journalFirst([&](journal::RunJournal& journal) { return journal.BeginTree(step.root, key, *before); });
            },
            recordUnlock);
        try {
            registry.DeleteKey(true, reader);
        } catch (const NoRecordNoChange&) {
            // Nothing was deleted: the keys the read unlocked get their descriptors back.
            if (const journal::KeyTreeSnapshot* before = reader.Snapshot()) journal::RestoreDescriptors(root, key, *before);
            throw;
        }
        if (!KeyPresent(step.root, step.key)) return {};
        if (const journal::KeyTreeSnapshot* before = reader.Snapshot()) journal::RestoreDescriptors(root, key, *before);
        // The key that stayed is named, not only the tree it stayed in.
        if (!reader.FirstUndeleted().empty()) {
            failedTarget_ = RegistryPathText(step.root, reader.FirstUndeleted());
            return ShortErrorText(static_cast<DWORD>(reader.FirstUndeletedStatus()));
        }
        return ShortErrorText(WhyKeyCannotChange(step.root, step.key, DELETE | KEY_ENUMERATE_SUB_KEYS));
    });
}

const std::wstring& StepExecutor::WindowsFolder() const { return RequireFullPath(context_.windowsFolder); }

void StepExecutor::RemoveFile(const std::wstring& path, GroupTally& tally) {
    MakeChange(tally, path, RecordFile(path), [&]() -> std::wstring {
        return DeleteFileW(path.c_str()) ? std::wstring() : LastErrorText(L"not deleted");
    });
}

void StepExecutor::DeleteWindowsFile(const RepairStep& step, GroupTally& tally) {
    WindowsFolder();  // throws for a folder that is not a full path: no file elsewhere is touched
    for (const PendingChange& change : Changes(step, tally)) RemoveFile(change.target, tally);
}

// The first file that cannot be deleted ends the step; the files after it stay.
void StepExecutor::DeleteOemInfFiles(const RepairStep& step, GroupTally& tally) {
    for (const PendingChange& change : CheckStep(step, {WindowsFolder(), std::nullopt, false}).changes) {
        if (Stopping()) return;
        const int failedBefore = tally.failed;
        RemoveFile(change.target, tally);
        if (tally.failed != failedBefore) return;
    }
}

// Each empty .sys file of the drivers folder is deleted; hidden and system files are not listed and
// so never touched. The line after each attempt tells whether the file really went.
void StepExecutor::DeleteEmptyDrivers(const RepairStep& step, GroupTally& tally) {
    for (const PendingChange& change : CheckStep(step, {WindowsFolder(), std::nullopt, false}).changes) {
        if (Stopping()) return;
        SkipOnError([&] {
            const std::wstring& path = change.target;
            EmptyFileOutcome outcome = EmptyFileOutcome::Kept;
            MakeChange(tally, path, RecordFile(path), [&]() -> std::wstring {
                SetLastError(ERROR_SUCCESS);
                outcome = DeleteIfEmpty(path);
                return outcome == EmptyFileOutcome::NotDeleted ? LastErrorText(L"still present") : std::wstring();
            });
            switch (outcome) {
            case EmptyFileOutcome::Kept: break;
            case EmptyFileOutcome::Deleted: Log(path + L" Deleted"); break;
            case EmptyFileOutcome::NotDeleted: Log(path + L" could not be deleted"); break;
            }
        });
    }
}

// Set going without waiting; the started program's identity is not kept. The record goes first, the
// outcome follows in turn with the starts before it.
void StepExecutor::StartCommand(const RepairStep& step, const SharedTally& tally) {
    const StepCommand command = CommandOf(step);
    const std::wstring target = command.program + L" " + command.arguments;
    std::wstring reason;
    std::wstring line;
    try {
        line = CommandLine(context_.windowsFolder, command.program, command.arguments);
    } catch (...) {
        reason = CurrentExceptionReason();
    }
    int recorded = 0;
    if (context_.journal && !line.empty()) {
        SkipOnError([&] { recorded = context_.journal->BeginCommand(line); });
        NoteJournalFailure();
        if (!MayChangeWithoutRecord(target)) return;
    }
    std::shared_future<system::StartOutcome> outcome;
    if (reason.empty() && !context_.launcher) reason = L"no command launcher";
    if (reason.empty()) {
        try {
            outcome = context_.launcher->BeginStart(line).share();
        } catch (...) {
            reason = CurrentExceptionReason();
        }
    }
    afterStarts_.push_back([this, tally, target, recorded, reason, outcome] {
        std::wstring why = reason;
        if (outcome.valid()) {
            try {
                why = CommandFailure(outcome.get());
            } catch (...) {
                why = CurrentExceptionReason();
            }
        }
        Conclude(*tally, target, recorded, why);
    });
    CountChange();
}

// The folder as typed, blanks included, when it looks like a drive path; nothing otherwise.
void StepExecutor::SetProgramFilesFolder(GroupTally& tally) {
    const std::wstring folder = context_.host.ProgramFilesFolderText();
    if (!IsProgramFilesFolderText(folder)) return;
    SetValue(ProgramFilesFolderStep(folder), tally);
}

// In its turn after the starts under way.
void StepExecutor::Log(const std::wstring& text) noexcept {
    SkipOnError([&] { AfterStarts([this, text] { SkipOnError([&] { context_.host.AddLogLine(text); }); }); });
}

bool StepExecutor::Stopping() noexcept {
    if (stopped_ || !stopRequested_) return stopped_;
    try {
        cancelled_ = stopped_ = stopRequested_();
    } catch (...) {
        cancelled_ = stopped_ = true;  // a request that cannot be read is taken as given
    }
    return stopped_;
}

// An option that cannot be read counts as not ticked.
bool StepExecutor::Ticked(int option) noexcept {
    try {
        return context_.host.OptionTicked(option);
    } catch (...) {
        return false;
    }
}

}  // namespace tarvo::repairs
