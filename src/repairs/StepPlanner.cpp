/*
 * Builds the plan lines for a repair group without changing anything. PlanGroup passes each step
 * to PlanStep, which reads the current registry or file state and appends a "would ..." line only
 * when the step would change something. Registry value rows compare the observed value with the
 * target, tree deletions are sized by a recursive count, file steps list the files present, and
 * commands show the line that would start. Steps that change nothing on the machine add no line.
 */
#include "repairs/StepPlanner.h"

#include <windows.h>

#include <stdexcept>
#include <system_error>

#include "host/UniqueHandle.h"
#include "registry/RegistryKeyIo.h"
#include "repairs/ChangeReport.h"
#include "repairs/ObservedValue.h"
#include "repairs/SystemCommands.h"
#include "repairs/SystemRepairs.h"
#include "repairs/WindowsFolder.h"
#include "system/WindowsFiles.h"

namespace tarvo::repairs {

namespace {

constexpr int kDeepestKey = 512;  // the registry's own nesting limit

// Totals gathered by CountTree; a subkey that cannot be opened is counted both as a key and as
// unreadable, so unreadable is always part of keys.
struct TreeCount {
    std::size_t keys = 0;
    std::size_t values = 0;
    std::size_t unreadable = 0;
};

// Counts a key and everything below it. Subkeys are opened as themselves (a registry link is counted,
// never followed), so the count is what a delete of this tree would remove.
void CountTree(HKEY key, int depth, TreeCount& count) {
    ++count.keys;
    DWORD values = 0;
    // When the value count cannot be queried, the key's values are left out and the count goes on.
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                         nullptr) == ERROR_SUCCESS) {
        count.values += values;
    }
    // At the depth limit the key itself is counted but nothing below it, so a deeper tree gives a
    // lower count.
    if (depth >= kDeepestKey) return;
    for (const std::wstring& name : registry::SubkeyNames(key)) {
        host::UniqueRegKey child;
        if (RegOpenKeyExW(key, name.c_str(), REG_OPTION_OPEN_LINK, KEY_READ, child.Put()) != ERROR_SUCCESS) {
            // A refused subkey still counts as one key with nothing below it; for example, a key
            // with two childless children, one refused, gives keys 3 and unreadable 1.
            ++count.keys;
            ++count.unreadable;
            continue;
        }
        CountTree(child.Get(), depth + 1, count);
    }
}

// Returns nothing when the key is absent, a line without counts when it exists but cannot be
// opened for reading, and otherwise a line with the totals from CountTree.
std::optional<std::wstring> PlanKeyTreeDelete(const RepairStep& step) {
    host::UniqueRegKey key;
    const LSTATUS status =
        RegOpenKeyExW(registry::ToHkey(step.root), std::wstring(step.key).c_str(), REG_OPTION_OPEN_LINK, KEY_READ, key.Put());
    const std::wstring path = RegistryPathText(step.root, step.key);
    if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) return std::nullopt;
    if (status != ERROR_SUCCESS) return L"would delete " + path + L" (its contents could not be read: " + ShortErrorText(static_cast<DWORD>(status)) + L")";
    TreeCount count;
    CountTree(key.Get(), 0, count);
    std::wstring line = L"would delete " + path + L": " + std::to_wstring(count.keys) + L" keys, " +
                        std::to_wstring(count.values) + L" values";
    // The note is added only when at least one subkey was refused.
    if (count.unreadable) line += L" (" + std::to_wstring(count.unreadable) + L" keys could not be read)";
    return line;
}

// Returns nothing when the value already holds the target: for REG_DWORD the number is checked
// with IsNumber, and for any other type the value must be text equal to the target. The target is
// shown plain when it is a number and in quotes when it is text, for example "-> 5" or "->
// \"abc\"".
std::optional<std::wstring> PlanSet(RegistryRoot root, std::wstring_view key, std::wstring_view value, DWORD type,
                                    std::int32_t number, std::wstring_view text) {
    const ObservedValue now = ObserveValue(root, key, value);
    const bool same = type == REG_DWORD ? now.IsNumber(number)
                                        : now.state == ObservedValue::State::Text && now.text == text;
    if (same) return std::nullopt;
    const std::wstring target = type == REG_DWORD ? std::to_wstring(number) : L"\"" + std::wstring(text) + L"\"";
    return L"would set " + ValuePathText(root, key, value) + L": " + DescribeValue(now) + L" -> " + target;
}

// Any readable attributes count as existing, so a folder at the path also counts.
bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// True only for a non-directory whose size is zero in both the high and the low part; a path that
// cannot be read counts as not empty.
bool IsEmptyFile(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
}

void PlanStep(const RepairStep& step, const PlanInputs& inputs, std::vector<std::wstring>& lines) {
    const std::wstring& windows = inputs.windowsFolder;
    switch (step.kind) {
    case StepKind::Set:
        if (auto line = PlanSet(step.root, step.key, step.value, step.type, step.number, step.text)) lines.push_back(*line);
        return;
    case StepKind::SetProgramFilesFolder: {
        // Without a known folder text that passes IsProgramFilesFolderText, the step plans
        // nothing.
        if (!inputs.programFilesFolder || !IsProgramFilesFolderText(*inputs.programFilesFolder)) return;
        const RepairStep write = ProgramFilesFolderStep(*inputs.programFilesFolder);
        // The number is passed as 0; the type from ProgramFilesFolderStep decides whether a number
        // or the text is compared.
        if (auto line = PlanSet(write.root, write.key, write.value, write.type, 0, write.text)) lines.push_back(*line);
        return;
    }
    case StepKind::CreateKey: {
        host::UniqueRegKey key;
        // Only a not-found status plans a creation; any other failure, such as a refused access,
        // adds no line.
        const LSTATUS status = RegOpenKeyExW(registry::ToHkey(step.root), std::wstring(step.key).c_str(), 0, KEY_QUERY_VALUE, key.Put());
        if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) {
            lines.push_back(L"would create " + RegistryPathText(step.root, step.key));
        }
        return;
    }
    case StepKind::DeleteValueUnlessEmpty: {
        const ObservedValue now = ObserveValue(step.root, step.key, step.value);
        // A missing value or an empty text value is left alone, so only values with content are
        // planned for deletion, shown with what they hold.
        const bool empty = now.state == ObservedValue::State::Missing || (now.state == ObservedValue::State::Text && now.text.empty());
        if (!empty) lines.push_back(L"would delete " + ValuePathText(step.root, step.key, step.value) + L" (" + DescribeValue(now) + L")");
        return;
    }
    case StepKind::DeleteKeyTree:
        if (auto line = PlanKeyTreeDelete(step)) lines.push_back(*line);
        return;
    case StepKind::DeleteWindowsFile:
        // The key is appended directly to a folder that has no trailing backslash, so the key
        // carries its own leading separator.
        if (IsFullPath(windows) && FileExists(windows + std::wstring(step.key))) {
            lines.push_back(L"would delete " + windows + std::wstring(step.key));
        }
        return;
    case StepKind::DeleteOemInfFiles:
        if (!IsFullPath(windows)) return;
        try {
            for (const std::wstring& path : system::OemInfFiles(windows)) lines.push_back(L"would delete " + path);
        } catch (const std::system_error&) {
            // No inf folder: nothing to delete.
        }
        return;
    case StepKind::DeleteEmptyDrivers: {
        if (!IsFullPath(windows)) return;
        const std::wstring drivers = windows + L"\\system32\\drivers\\";
        // Only .sys files directly in the drivers folder are listed, and each is kept only if its
        // size is zero.
        for (const std::wstring& name : system::ListFiles(drivers + L"*.sys")) {
            if (IsEmptyFile(drivers + name)) lines.push_back(L"would delete the empty driver file " + drivers + name);
        }
        return;
    }
    case StepKind::StartCommand:
        // CommandLine throws invalid_argument when the folder is not a full path or holds a quote;
        // the plan then still names the program and arguments, with a note.
        try {
            lines.push_back(L"would run " + CommandLine(windows, step.key, step.text));
        } catch (const std::invalid_argument&) {
            lines.push_back(L"would run " + std::wstring(step.key) + L" " + std::wstring(step.text) + L" (the Windows folder is not known)");
        }
        return;
    case StepKind::AskToContinue: {
        std::wstring question(step.text);
        // Line breaks become spaces so the question stays on one plan line.
        for (wchar_t& c : question) {
            if (c == L'\r' || c == L'\n') c = L' ';
        }
        lines.push_back(L"asks first: " + question);
        return;
    }
    case StepKind::SelectRoot:
    case StepKind::SelectValueType:
    case StepKind::LogLine:
    case StepKind::SuccessLine:
    case StepKind::Pause:
    case StepKind::ProgressStep:
    case StepKind::BeginChanges:
    case StepKind::ResetProgress: return;  // they change nothing on the machine
    }
}

}  // namespace

// Lines follow the group's step order, and the vector is empty when no step would change anything.
std::vector<std::wstring> PlanGroup(const RepairGroup& group, const PlanInputs& inputs) {
    std::vector<std::wstring> lines;
    for (const RepairStep& step : group.steps) PlanStep(step, inputs, lines);
    return lines;
}

}  // namespace tarvo::repairs
