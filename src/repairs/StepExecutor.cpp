#include "repairs/StepExecutor.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "host/RegistryError.h"
#include "repairs/EmptyFileRemoval.h"
#include "repairs/SkipOnError.h"
#include "repairs/SystemCommands.h"
#include "repairs/SystemRepairs.h"
#include "repairs/WindowsFolder.h"
#include "system/WindowsFiles.h"

namespace tarvo::repairs {

namespace {

// What a read yields that counts as "no datum": a missing value or an empty text (or empty bytes,
// which read as an empty text). Any number is a datum.
bool IsEmptyDatum(const host::Variant& value) {
    switch (value.GetKind()) {
    case host::Variant::Kind::Empty: return true;
    case host::Variant::Kind::Text: return value.AsText().empty();
    case host::Variant::Kind::Bytes: return value.AsBytes().empty();
    default: return false;
    }
}

host::Variant Datum(const RepairStep& step) {
    if (step.type == REG_DWORD) return host::Variant(step.number);
    return host::Variant(std::wstring(step.text));
}

std::wstring Widen(const char* text) {
    std::wstring wide;
    for (; *text; ++text) wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}

bool FilePresent(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool IsEmptyFile(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
}

std::wstring LastErrorText(const wchar_t* otherwise) {
    const DWORD error = GetLastError();
    return error ? ShortErrorText(error) : std::wstring(otherwise);
}

auto RecordValue(const RepairStep& step) {
    return [&step](journal::RunJournal& journal) {
        return journal.BeginValue(step.root, std::wstring(step.key), std::wstring(step.value));
    };
}

auto RecordFile(const std::wstring& path) {
    return [&path](journal::RunJournal& journal) { return journal.BeginFile(path); };
}

}  // namespace

void StepExecutor::RunSequence(std::span<const RunEntry> run, const GroupRan& ran) noexcept {
    std::vector<int> noted;  // options the journal was told of
    for (const RunEntry& entry : run) {
        if (stopped_) return;
        if (entry.option != kAlways) {
            if (!Ticked(entry.option)) continue;
            if (context_.journal && std::find(noted.begin(), noted.end(), entry.option) == noted.end()) {
                noted.push_back(entry.option);
                SkipOnError([&] { context_.journal->NoteOption(entry.option); });
            }
        }
        const GroupTally tally = RunGroup(entry.group());
        if (ran) SkipOnError([&] { ran(entry, tally); });
    }
}

GroupTally StepExecutor::RunGroup(const RepairGroup& group) noexcept {
    GroupTally tally;
    bool lineShown = false;
    for (const RepairStep& step : group.steps) {
        if (stopped_) return tally;
        if (step.kind == StepKind::SuccessLine) {
            Log(tally.failed ? FailureLine(step.text, tally) : std::wstring(step.text));
            lineShown = true;
            continue;
        }
        if (step.kind == StepKind::AskToContinue) {
            bool yes = false;  // a question that cannot be asked counts as No
            SkipOnError([&] { yes = context_.host.AskYesNo(std::wstring(step.text), std::wstring(step.value)); });
            if (!yes) break;
            continue;
        }
        SkipOnError([&] { Apply(step, tally); });
        if (step.then == Then::ProgressStep) SkipOnError([&] { context_.host.ProgressStep(); });
    }
    // A group without a line of its own, or whose line came before its changes, says so at its end.
    if (tally.failed && !lineShown && !stopped_) Log(FailureLine(group.name, tally));
    return tally;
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
    case StepKind::DeleteOemInfFiles: DeleteOemInfFiles(tally); return;
    case StepKind::DeleteEmptyDrivers: DeleteEmptyDrivers(tally); return;
    case StepKind::StartCommand: StartCommand(step, tally); return;
    case StepKind::LogLine: context_.host.AddLogLine(std::wstring(step.text)); return;
    case StepKind::Pause: context_.host.Pause(kPauseMs); return;
    case StepKind::ProgressStep: context_.host.ProgressStep(); return;
    case StepKind::BeginChanges: context_.host.BeginChanges(); return;
    case StepKind::ResetProgress: context_.host.ResetProgress(); return;
    case StepKind::SuccessLine:
    case StepKind::AskToContinue: return;  // handled by RunGroup
    }
}

template <typename Change>
void StepExecutor::RecordedChange(GroupTally& tally, const std::wstring& target, Change change) {
    int recorded = 0;
    const auto journalFirst = [&](const auto& record) {
        if (!context_.journal) return;
        SkipOnError([&] { recorded = record(*context_.journal); });
        NoteJournalFailure();
    };
    std::wstring reason;
    try {
        reason = change(journalFirst);
    } catch (const std::system_error& error) {
        reason = ShortErrorText(static_cast<DWORD>(error.code().value()));
    } catch (const std::exception& error) {
        reason = Widen(error.what());
    } catch (...) {
        reason = L"failed";
    }
    if (reason.empty()) {
        tally.Succeeded();
    } else {
        tally.Failed(reason, target);
    }
    if (context_.journal) {
        SkipOnError([&] { context_.journal->End(recorded, reason); });
        NoteJournalFailure();
    }
    if (++changesMade_ == stopAfter_) stopped_ = true;
}

template <typename Record, typename Change>
void StepExecutor::MakeChange(GroupTally& tally, const std::wstring& target, Record record, Change change) {
    RecordedChange(tally, target, [&](const auto& journalFirst) {
        journalFirst(record);
        return change();
    });
}

// Said once: the run goes on, but what follows cannot be undone.
void StepExecutor::NoteJournalFailure() noexcept {
    if (journalFailureShown_ || !context_.journal->Failed()) return;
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

void StepExecutor::SetValue(const RepairStep& step, GroupTally& tally) {
    registry::cRegistry& registry = context_.registry;
    registry.ClassKey(step.root);
    registry.ValueType(step.type);
    registry.SectionKey(std::wstring(step.key));
    registry.ValueKey(std::wstring(step.value));
    RegistryChange(step, tally, KEY_SET_VALUE, RecordValue(step), [&] { registry.Value(Datum(step)); });
}

void StepExecutor::DeleteValueUnlessEmpty(const RepairStep& step, GroupTally& tally) {
    registry::cRegistry& registry = context_.registry;
    registry.ClassKey(step.root);
    registry.SectionKey(std::wstring(step.key));
    registry.ValueKey(std::wstring(step.value));
    if (IsEmptyDatum(registry.Value())) return;  // nothing to change
    RegistryChange(step, tally, KEY_SET_VALUE, RecordValue(step), [&] { registry.DeleteValue(); });
}

void StepExecutor::CreateKey(const RepairStep& step, GroupTally& tally) {
    registry::cRegistry& registry = context_.registry;
    registry.ClassKey(step.root);
    registry.SectionKey(std::wstring(step.key));
    RegistryChange(step, tally, KEY_CREATE_SUB_KEY,
                   [&](journal::RunJournal& journal) { return journal.BeginKey(step.root, std::wstring(step.key)); },
                   [&] { registry.CreateKey(); });
}

void StepExecutor::DeleteKeyTree(const RepairStep& step, GroupTally& tally) {
    registry::cRegistry& registry = context_.registry;
    registry.ClassKey(step.root);
    registry.SectionKey(std::wstring(step.key));
    if (!KeyPresent(step.root, step.key)) return;  // nothing to delete
    const HKEY root = registry::ToHkey(step.root);
    const std::wstring key(step.key);
    RecordedChange(tally, RegistryPathText(step.root, step.key), [&](const auto& journalFirst) -> std::wstring {
        // The delete reads the whole tree, then the record and its data file go to disk, then the
        // same open keys are unlocked and deleted. The snapshot is read even without a journal: keys
        // the delete cannot remove get their descriptors back.
        journal::SnapshotReader reader(key, [&](const journal::KeyTreeSnapshot* before) {
            if (before) journalFirst([&](journal::RunJournal& journal) { return journal.BeginTree(step.root, key, *before); });
        });
        registry.DeleteKey(true, reader);
        if (!KeyPresent(step.root, step.key)) return {};
        const DWORD why = WhyKeyCannotChange(step.root, step.key, DELETE | KEY_ENUMERATE_SUB_KEYS);
        if (const journal::KeyTreeSnapshot* before = reader.Snapshot()) journal::RestoreDescriptors(root, key, *before);
        return ShortErrorText(why);
    });
}

const std::wstring& StepExecutor::WindowsFolder() const { return RequireFullPath(context_.windowsFolder); }

void StepExecutor::DeleteWindowsFile(const RepairStep& step, GroupTally& tally) {
    const std::wstring path = WindowsFolder() + std::wstring(step.key);
    if (!FilePresent(path)) return;  // nothing to delete
    MakeChange(tally, path, RecordFile(path), [&]() -> std::wstring {
        return DeleteFileW(path.c_str()) ? std::wstring() : LastErrorText(L"not deleted");
    });
}

// The first file that cannot be deleted ends the step; the files after it stay.
void StepExecutor::DeleteOemInfFiles(GroupTally& tally) {
    for (const std::wstring& path : system::OemInfFiles(WindowsFolder())) {
        if (stopped_) return;
        const int failedBefore = tally.failed;
        MakeChange(tally, path, RecordFile(path), [&]() -> std::wstring {
            return DeleteFileW(path.c_str()) ? std::wstring() : LastErrorText(L"not deleted");
        });
        if (tally.failed != failedBefore) return;
    }
}

// Each empty .sys file of the drivers folder is deleted; hidden and system files are not listed and
// so never touched. The line after each attempt tells whether the file really went.
void StepExecutor::DeleteEmptyDrivers(GroupTally& tally) {
    const std::wstring drivers = WindowsFolder() + L"\\system32\\drivers\\";
    for (const std::wstring& name : system::ListFiles(drivers + L"*.sys")) {
        if (stopped_) return;
        SkipOnError([&] {
            const std::wstring path = drivers + name;
            if (!IsEmptyFile(path)) return;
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

// Started without waiting; the started program's identity is not kept.
void StepExecutor::StartCommand(const RepairStep& step, GroupTally& tally) {
    const std::wstring command = std::wstring(step.key) + L" " + std::wstring(step.text);
    std::wstring line;
    MakeChange(
        tally, command,
        [&](journal::RunJournal& journal) {
            line = CommandLine(context_.windowsFolder, step.key, step.text);
            return journal.BeginCommand(line);
        },
        [&]() -> std::wstring {
            if (line.empty()) line = CommandLine(context_.windowsFolder, step.key, step.text);
            if (!context_.launcher) return L"no command launcher";
            SetLastError(ERROR_SUCCESS);
            return context_.launcher->Start(line) ? std::wstring() : LastErrorText(L"could not be started");
        });
}

// The folder as typed, blanks included, when it looks like a drive path; nothing otherwise.
void StepExecutor::SetProgramFilesFolder(GroupTally& tally) {
    const std::wstring folder = context_.host.ProgramFilesFolderText();
    if (!IsProgramFilesFolderText(folder)) return;
    SetValue(ProgramFilesFolderStep(folder), tally);
}

void StepExecutor::Log(const std::wstring& text) noexcept {
    SkipOnError([&] { context_.host.AddLogLine(text); });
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
