#include "repairs/UndoTargets.h"

#include "repairs/SystemRepairs.h"

namespace tarvo::repairs {

namespace {

journal::RegistryTarget Target(const RepairStep& step, bool withValue) {
    return {step.root, std::wstring(step.key), withValue ? std::wstring(step.value) : std::wstring()};
}

void AddStep(const RepairStep& step, journal::UndoScope& scope) {
    switch (step.kind) {
    case StepKind::Set:
    case StepKind::DeleteValueUnlessEmpty: scope.values.push_back(Target(step, true)); return;
    case StepKind::SetProgramFilesFolder: scope.values.push_back(Target(ProgramFilesFolderStep(L""), true)); return;
    case StepKind::CreateKey: scope.keys.push_back(Target(step, false)); return;
    case StepKind::DeleteKeyTree: scope.trees.push_back(Target(step, false)); return;
    case StepKind::DeleteWindowsFile: scope.files.emplace_back(step.key); return;
    case StepKind::DeleteOemInfFiles: scope.oemInfFiles = true; return;
    case StepKind::DeleteEmptyDrivers: scope.emptyDrivers = true; return;
    default: return;  // commands cannot be undone; the other steps change nothing
    }
}

}  // namespace

journal::UndoScope UndoTargets(std::span<const RunEntry> run, const std::wstring& windowsFolder) {
    journal::UndoScope scope;
    scope.windowsFolder = windowsFolder;
    for (const RunEntry& entry : run) {
        for (const RepairStep& step : entry.group().steps) AddStep(step, scope);
    }
    return scope;
}

}  // namespace tarvo::repairs
