#include "repairs/StepCheck.h"

#include <windows.h>

#include <stdexcept>
#include <system_error>

#include "registry/KeyProbe.h"
#include "registry/RegistryKeyIo.h"
#include "registry/ValueCodec.h"
#include "repairs/ChangeReport.h"
#include "repairs/ObservedValue.h"
#include "repairs/SystemCommands.h"
#include "repairs/SystemRepairs.h"
#include "repairs/WindowsFolder.h"
#include "system/WindowsFiles.h"

namespace tarvo::repairs {

namespace {

bool SameText(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The type and bytes writing a Set row's datum stores (nothing when it cannot be stored).
std::optional<registry::RawValue> StoredDatum(const RepairStep& step) {
    registry::EncodedValue encoded = registry::EncodeValue(step.type, Datum(step));
    if (encoded.outcome != registry::EncodedValue::Outcome::Write) return std::nullopt;
    return registry::RawValue{encoded.type, std::move(encoded.data)};
}

// "No datum" to a clean-up, read as the registry object reads it: nothing, an empty text or no bytes.
bool HoldsNoDatum(const ObservedValue& seen) {
    if (!seen.Present()) return true;
    const host::Variant value = registry::DecodeValue(seen.raw.type, seen.raw.data);
    using Kind = host::Variant::Kind;
    return value.GetKind() == Kind::Empty || (value.GetKind() == Kind::Text && value.AsText().empty()) ||
           (value.GetKind() == Kind::Bytes && value.AsBytes().empty());
}

std::wstring DatumText(const RepairStep& step) {
    return step.type == REG_DWORD ? std::to_wstring(step.number) : L"\"" + std::wstring(step.text) + L"\"";
}

// The scan's reading of a row's value, looser than the fix's: the datum as a number or a text in any
// case (or nothing, where that is fine).
void Judge(const RepairStep& step, const ObservedValue& seen, StepCheck& check) {
    check.judged = step.fault != Fault::None;
    const bool orAbsent = step.fault == Fault::UnlessDatumOrAbsent;
    if (!check.judged || (orAbsent && seen.state == ObservedValue::State::Missing)) return;
    const bool text = seen.state == ObservedValue::State::Text;
    // A policy cleared to 0 is as much off as an empty text or "0".
    if (orAbsent && step.type == REG_DWORD && step.number == 0 && text && (seen.text.empty() || seen.text == L"0")) {
        return;
    }
    if (step.type == REG_DWORD ? seen.IsNumber(step.number) : text && SameText(seen.text, step.text)) return;
    check.faults.push_back(ValuePathText(step.root, step.key, step.value) + L" is " + DescribeValue(seen) +
                           L", should be " + DatumText(step) + (orAbsent ? L" or absent" : L""));
}

void Add(StepCheck& check, std::wstring target, std::wstring line) {
    check.changes.push_back({std::move(target), std::move(line)});
}

// A row whose key is a registry link is refused by the fix: a change that fails.
bool RefusedAsLink(const RepairStep& step, StepCheck& check) {
    if (!registry::IsRegistryLink(registry::ToHkey(step.root), std::wstring(step.key))) return false;
    const std::wstring key = RegistryPathText(step.root, step.key);
    Add(check, key, L"would refuse " + key + L": a registry link, not written through");
    return true;
}

void CheckSet(const RepairStep& step, StepCheck& check) {
    const ObservedValue seen = ObserveValue(step.root, step.key, step.value);
    Judge(step, seen, check);
    if (RefusedAsLink(step, check)) return;
    // Already as wanted: exactly the type and bytes the row writes.
    const std::optional<registry::RawValue> stored = StoredDatum(step);
    if (stored && seen.Present() && seen.raw.type == stored->type && seen.raw.data == stored->data) return;
    Add(check, RegistryPathText(step.root, step.key),
        L"would set " + ValuePathText(step.root, step.key, step.value) + L": " + DescribeValue(seen) + L" -> " + DatumText(step));
}

void CheckValueDelete(const RepairStep& step, StepCheck& check) {
    if (RefusedAsLink(step, check)) return;
    const ObservedValue seen = ObserveValue(step.root, step.key, step.value);
    if (HoldsNoDatum(seen)) return;
    Add(check, RegistryPathText(step.root, step.key),
        L"would delete " + ValuePathText(step.root, step.key, step.value) + L" (" + DescribeValue(seen) + L")");
}

std::wstring TreeDeleteLine(const RepairStep& step, bool countTree) {
    std::wstring line = L"would delete " + RegistryPathText(step.root, step.key);
    if (!countTree) return line;
    const registry::TreeCount count = registry::CountKeyTree(registry::ToHkey(step.root), std::wstring(step.key));
    if (count.keys == 0 && count.status != ERROR_SUCCESS) {
        return line + L" (its contents could not be read: " + ShortErrorText(static_cast<DWORD>(count.status)) + L")";
    }
    line += L": " + std::to_wstring(count.keys) + L" keys, " + std::to_wstring(count.values) + L" values";
    if (count.unreadable) line += L" (" + std::to_wstring(count.unreadable) + L" keys could not be read)";
    return line;
}

// Present, or its attributes cannot be read for another reason than its absence.
bool FilePresent(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ||
           (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND);
}

bool IsEmptyFile(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
}

void CheckFiles(const RepairStep& step, const std::wstring& windows, StepCheck& check) {
    check.judged = step.kind == StepKind::DeleteEmptyDrivers;  // a driver file truncated to nothing is broken
    if (!IsFullPath(windows)) return;  // the fix touches no file elsewhere
    if (step.kind == StepKind::DeleteWindowsFile) {
        const std::wstring path = windows + std::wstring(step.key);
        if (FilePresent(path)) Add(check, path, L"would delete " + path);
    } else if (step.kind == StepKind::DeleteOemInfFiles) {
        try {
            for (const std::wstring& path : system::OemInfFiles(windows)) Add(check, path, L"would delete " + path);
        } catch (const std::system_error&) {
            // No inf folder: nothing to delete.
        }
    } else {
        const std::wstring drivers = windows + L"\\system32\\drivers\\";
        for (const std::wstring& name : system::ListFiles(drivers + L"*.sys")) {
            if (!IsEmptyFile(drivers + name)) continue;
            Add(check, drivers + name, L"would delete the empty driver file " + drivers + name);
            check.faults.push_back(check.changes.back().line);
        }
    }
}

// A command runs every time: there is no state it could find as wanted.
void CheckCommand(const RepairStep& step, const std::wstring& windows, StepCheck& check) {
    const StepCommand command = CommandOf(step);
    std::wstring line = L"would run ";
    try {
        line += CommandLine(windows, command.program, command.arguments);
    } catch (const std::invalid_argument&) {
        line += command.program + L" " + command.arguments + L" (the Windows folder is not known)";
    }
    Add(check, command.program + L" " + command.arguments, std::move(line));
    if (step.kind == StepKind::Associate) Judge(step, ObserveValue(step.root, step.key, L""), check);
}

}  // namespace

host::Variant Datum(const RepairStep& step) {
    if (step.type == REG_DWORD) return host::Variant(step.number);
    return host::Variant(std::wstring(step.text));
}

StepCommand CommandOf(const RepairStep& step) {
    if (step.kind != StepKind::Associate) return {std::wstring(step.key), std::wstring(step.text)};
    // Blanks around "=" as the association lines were written.
    return {L"cmd.exe", L"/c assoc " + std::wstring(step.key) + L" = " + std::wstring(step.text)};
}

StepCheck CheckStep(const RepairStep& step, const CheckInputs& inputs) {
    StepCheck check;
    const std::wstring key = RegistryPathText(step.root, step.key);
    switch (step.kind) {
    case StepKind::Set: CheckSet(step, check); break;
    case StepKind::SetProgramFilesFolder:
        // The folder is the user's choice: written when it looks like a drive path, never judged here.
        if (inputs.programFilesFolder && IsProgramFilesFolderText(*inputs.programFilesFolder)) {
            CheckSet(NoFault(ProgramFilesFolderStep(*inputs.programFilesFolder)), check);
        }
        break;
    case StepKind::CreateKey:
        if (!KeyPresent(step.root, step.key)) Add(check, key, L"would create " + key);
        break;
    case StepKind::DeleteValueUnlessEmpty: CheckValueDelete(step, check); break;
    case StepKind::DeleteKeyTree:
        if (KeyPresent(step.root, step.key)) Add(check, key, TreeDeleteLine(step, inputs.countTrees));
        break;
    case StepKind::DeleteWindowsFile:
    case StepKind::DeleteOemInfFiles:
    case StepKind::DeleteEmptyDrivers: CheckFiles(step, inputs.windowsFolder, check); break;
    case StepKind::StartCommand:
    case StepKind::Associate: CheckCommand(step, inputs.windowsFolder, check); break;
    default: break;  // lines, the question, progress and the object's properties change nothing
    }
    return check;
}

}  // namespace tarvo::repairs
