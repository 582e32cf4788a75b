#pragma once
// One step of a repair group, whatever it does: a registry row, a key tree deletion, a file
// deletion, a command, a log line, the question, a pause, a progress step. Repair groups are
// constexpr arrays of these, written to read like the tables that define them; the run is a table
// of (option, group). StepExecutor runs any of them one way.
#include <windows.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "registry/cRegistry.h"

namespace tarvo::repairs {

using registry::RegistryRoot;

constexpr RegistryRoot kHkcu = RegistryRoot::CurrentUser;
constexpr RegistryRoot kHklm = RegistryRoot::LocalMachine;

enum class StepKind {
    // Registry rows, through the run's cRegistry object.
    Set,                     // Value (Let) with the step's type and datum; creates a missing key path
    CreateKey,               // CreateKey on the step's key
    DeleteValueUnlessEmpty,  // read the value; delete it unless missing or an empty string
    DeleteKeyTree,           // DeleteKey with its unlock: the key and everything below it
    SelectRoot,              // only sets ClassKey, as a group does when it hands the root back
    SelectValueType,         // only sets ValueType
    SetProgramFilesFolder,   // Set of the folder the window holds, when it looks like a drive path
    // Files, below the Windows folder W.
    DeleteWindowsFile,       // W + `key`
    DeleteOemInfFiles,       // the oem* files of W\inf; the first that cannot go ends the step
    DeleteEmptyDrivers,      // every empty W\system32\drivers\*.sys, each with its own log line
    // Commands: `key` is the program's file name in W\system32, `text` its arguments as written.
    StartCommand,
    Associate,  // cmd.exe's "assoc <key> = <text>": the extension `key` (HKCR) gets the file type `text`
    // What the run shows and asks.
    LogLine,        // `text`, whatever happened
    SuccessLine,    // `text` when every change of the group so far succeeded, else its failure line
    AskToContinue,  // the question `text` titled `value`; anything but Yes ends the group here
    Pause,          // the run's pause of 50 ms
    ProgressStep,   // one progress step
    BeginChanges,   // the window's changes begin (FIX disabled)
    ResetProgress,  // the progress bar back to 0
};

enum class Then { Nothing, ProgressStep };

// What the scan counts as broken in the value of a Set row or the file type of an Associate row (the
// fix writes the datum whatever it finds; a row of another kind is judged by its kind).
enum class Fault : std::uint8_t {
    UnlessDatum,          // anything but the datum (a text in any case), a missing value included
    UnlessDatumOrAbsent,  // anything but the datum or nothing: an unset policy is not in force
    None,                 // nothing: the row adds a setting, it repairs no broken state
};

struct RepairStep {
    StepKind kind = StepKind::LogLine;
    RegistryRoot root = kHklm;
    std::wstring_view key{};   // registry key path, file path below W, or program file name
    std::wstring_view value{}; // value name, or the question's title
    registry::RegistryValueType type = REG_NONE;
    std::int32_t number = 0;   // datum of a REG_DWORD set
    std::wstring_view text{};  // datum of a REG_SZ set, a log line or question, command arguments
    Then then = Then::Nothing;
    Fault fault = Fault::UnlessDatum;

    constexpr bool operator==(const RepairStep&) const = default;
};

// A repair group: a name that its failure line uses when it has no line of its own, and its steps.
struct RepairGroup {
    std::wstring_view name;
    std::span<const RepairStep> steps;
};

// One entry of the run: the option whose check box must be ticked (kAlways: none), and the group.
constexpr int kAlways = 0;
struct RunEntry {
    int option = kAlways;
    const RepairGroup& (*group)() = nullptr;
};

constexpr RepairStep SetNumber(RegistryRoot root, std::wstring_view key, std::wstring_view value, std::int32_t datum,
                               Then then = Then::Nothing) {
    return {StepKind::Set, root, key, value, REG_DWORD, datum, {}, then};
}

constexpr RepairStep SetString(RegistryRoot root, std::wstring_view key, std::wstring_view value,
                               std::wstring_view datum, Then then = Then::Nothing) {
    return {StepKind::Set, root, key, value, REG_SZ, 0, datum, then};
}

// A row whose missing value is no fault, or that is no fault at all, for the scan.
constexpr RepairStep AbsentIsFine(RepairStep step) {
    step.fault = Fault::UnlessDatumOrAbsent;
    return step;
}
constexpr RepairStep NoFault(RepairStep step) {
    step.fault = Fault::None;
    return step;
}

// Number 0 for a policy: cleared, or never set.
constexpr RepairStep ClearPolicy(RegistryRoot root, std::wstring_view key, std::wstring_view value,
                                 Then then = Then::Nothing) {
    return AbsentIsFine(SetNumber(root, key, value, 0, then));
}

constexpr RepairStep CreateKey(RegistryRoot root, std::wstring_view key) { return {StepKind::CreateKey, root, key}; }

constexpr RepairStep DeleteValueUnlessEmpty(RegistryRoot root, std::wstring_view key, std::wstring_view value) {
    return {StepKind::DeleteValueUnlessEmpty, root, key, value};
}

constexpr RepairStep DeleteKeyTree(RegistryRoot root, std::wstring_view key) {
    return {StepKind::DeleteKeyTree, root, key};
}

constexpr RepairStep SelectRoot(RegistryRoot root) { return {StepKind::SelectRoot, root}; }

constexpr RepairStep SelectValueType(registry::RegistryValueType type) {
    return {StepKind::SelectValueType, kHklm, {}, {}, type};
}

constexpr RepairStep DeleteWindowsFile(std::wstring_view relativePath) {
    return {StepKind::DeleteWindowsFile, kHklm, relativePath};
}

constexpr RepairStep StartCommand(std::wstring_view program, std::wstring_view arguments) {
    return {StepKind::StartCommand, kHklm, program, {}, REG_NONE, 0, arguments};
}

constexpr RepairStep Associate(std::wstring_view extension, std::wstring_view fileType) {
    return {StepKind::Associate, RegistryRoot::ClassesRoot, extension, {}, REG_SZ, 0, fileType};
}

constexpr RepairStep LogLine(std::wstring_view text) { return {StepKind::LogLine, kHklm, {}, {}, REG_NONE, 0, text}; }

constexpr RepairStep SuccessLine(std::wstring_view text) {
    return {StepKind::SuccessLine, kHklm, {}, {}, REG_NONE, 0, text};
}

constexpr RepairStep AskToContinue(std::wstring_view question, std::wstring_view title) {
    return {StepKind::AskToContinue, kHklm, {}, title, REG_NONE, 0, question};
}

constexpr RepairStep Only(StepKind kind) { return {kind}; }

// A progress step after the step.
constexpr RepairStep WithProgressStep(RepairStep step) {
    step.then = Then::ProgressStep;
    return step;
}

}  // namespace tarvo::repairs
