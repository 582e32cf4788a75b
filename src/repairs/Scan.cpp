#include "repairs/Scan.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "host/SystemErrorText.h"
#include "host/UniqueHandle.h"
#include "registry/RegistryKeyIo.h"
#include "repairs/ScanChecks.h"
#include "repairs/SystemCommands.h"
#include "repairs/WindowsFolder.h"

namespace tarvo::repairs {

namespace {

constexpr REGSAM kReadOnly = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;

std::wstring RootName(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot: return L"HKCR";
    case RegistryRoot::CurrentUser: return L"HKCU";
    case RegistryRoot::LocalMachine: return L"HKLM";
    default: return L"HK?";
    }
}

std::wstring ValuePath(const ScanCheck& check) {
    return RootName(check.root) + L"\\" + std::wstring(check.key) + L"\\" +
           (check.value.empty() ? std::wstring(L"(default)") : std::wstring(check.value));
}

// A value as the scan sees it: missing, unreadable, a number, a text, or other data.
struct Observed {
    enum class State { Missing, Unreadable, Number, Text, Other } state = State::Missing;
    std::int64_t number = 0;
    std::wstring text;
    DWORD error = ERROR_SUCCESS;
};

Observed Observe(RegistryRoot root, std::wstring_view keyPath, std::wstring_view valueName) {
    Observed seen;
    host::UniqueRegKey key;
    LSTATUS status = RegOpenKeyExW(registry::ToHkey(root), std::wstring(keyPath).c_str(), 0, kReadOnly, key.Put());
    if (status == ERROR_FILE_NOT_FOUND) return seen;
    if (status != ERROR_SUCCESS) return {Observed::State::Unreadable, 0, {}, static_cast<DWORD>(status)};
    status = RegQueryValueExW(key.Get(), std::wstring(valueName).c_str(), nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_FILE_NOT_FOUND) return seen;
    const std::optional<registry::RawValue> raw = registry::QueryRawValue(key.Get(), std::wstring(valueName));
    if (status != ERROR_SUCCESS || !raw) {
        return {Observed::State::Unreadable, 0, {}, static_cast<DWORD>(status == ERROR_SUCCESS ? ERROR_READ_FAULT : status)};
    }
    const host::ByteArray& data = raw->data;
    if ((raw->type == REG_DWORD && data.size() == 4) || (raw->type == REG_QWORD && data.size() == 8)) {
        seen.state = Observed::State::Number;
        for (std::size_t i = data.size(); i-- > 0;) seen.number = (seen.number << 8) | data[i];
        if (raw->type == REG_DWORD) seen.number = static_cast<std::int32_t>(static_cast<std::uint32_t>(seen.number));
    } else if (raw->type == REG_SZ || raw->type == REG_EXPAND_SZ) {
        seen.state = Observed::State::Text;
        seen.text.assign(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
        while (!seen.text.empty() && seen.text.back() == L'\0') seen.text.pop_back();
    } else {
        seen.state = Observed::State::Other;
    }
    return seen;
}

std::wstring Describe(const Observed& seen) {
    switch (seen.state) {
    case Observed::State::Missing: return L"absent";
    case Observed::State::Unreadable: return L"could not be read (" + host::SystemErrorText(seen.error) + L")";
    case Observed::State::Number: return std::to_wstring(seen.number);
    case Observed::State::Text: return L"\"" + seen.text + L"\"";
    case Observed::State::Other: return L"data of another type";
    }
    return {};
}

bool SameText(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A policy counts as off when absent, 0, or an empty text; anything else keeps it in force.
bool PolicyOff(const Observed& seen) {
    if (seen.state == Observed::State::Missing) return true;
    if (seen.state == Observed::State::Number) return seen.number == 0;
    if (seen.state == Observed::State::Text) return seen.text.empty() || seen.text == L"0";
    return false;
}

// The detail line of a check that needs repair, or nothing when the check is satisfied.
std::optional<std::wstring> Evaluate(const ScanCheck& check) {
    const Observed seen = Observe(check.root, check.key, check.value);
    const std::wstring is = ValuePath(check) + L" is " + Describe(seen);
    const bool isTarget = seen.state == Observed::State::Number && seen.number == check.number;
    switch (check.check) {
    case Check::PolicyOff:
        if (PolicyOff(seen)) return std::nullopt;
        return is + L", should be 0 or absent";
    case Check::NumberIs:
        if (isTarget) return std::nullopt;
        return is + L", should be " + std::to_wstring(check.number);
    case Check::NumberIsWhenSet:
        if (isTarget || seen.state == Observed::State::Missing) return std::nullopt;
        return is + L", should be " + std::to_wstring(check.number) + L" or absent";
    case Check::TextIs:
        if (seen.state == Observed::State::Text && SameText(seen.text, check.text)) return std::nullopt;
        return is + L", should be \"" + std::wstring(check.text) + L"\"";
    }
    return std::nullopt;
}

// Normal files of `pattern` as the driver sweep lists them (hidden, system and folders are skipped).
struct ListedFile {
    std::wstring name;
    std::uint64_t size;
};
std::vector<ListedFile> NormalFiles(const std::wstring& pattern) {
    std::vector<ListedFile> files;
    WIN32_FIND_DATAW found{};
    const host::UniqueFindHandle find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
    if (!find) return files;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
        files.push_back({found.cFileName, (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow});
    } while (FindNextFileW(find.Get(), &found));
    return files;
}

// Device instances below an Enum key: its subkeys' subkeys. Nothing when the key is absent or closed.
std::optional<std::size_t> InstanceCount(const std::wstring& enumKey) {
    const host::UniqueRegKey key = registry::OpenKey(HKEY_LOCAL_MACHINE, enumKey, kReadOnly);
    if (!key) return std::nullopt;
    std::size_t count = 0;
    for (const std::wstring& device : registry::SubkeyNames(key.Get())) {
        const host::UniqueRegKey deviceKey = registry::OpenKey(key.Get(), device, kReadOnly);
        count += deviceKey ? registry::SubkeyNames(deviceKey.Get()).size() : 0;
    }
    return count;
}

std::wstring CountLine(const std::optional<std::size_t>& count, const std::wstring& what, const std::wstring& where) {
    if (!count) return where + L" is absent or could not be read";
    return std::to_wstring(*count) + L" " + what + L" (" + where + L")";
}

std::size_t ValueCount(const std::wstring& keyPath) {
    const host::UniqueRegKey key = registry::OpenKey(HKEY_LOCAL_MACHINE, keyPath, KEY_QUERY_VALUE);
    DWORD values = 0;
    if (key) RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    return values;
}

void UsbDeviceFinding(OptionFinding& finding) {
    finding.details.push_back(CountLine(InstanceCount(LR"(SYSTEM\CurrentControlSet\Enum\USB)"), L"USB device records",
                                        LR"(HKLM\SYSTEM\CurrentControlSet\Enum\USB)"));
}

void UsbDriveFinding(OptionFinding& finding, const std::wstring& windows) {
    finding.details.push_back(CountLine(InstanceCount(LR"(SYSTEM\CurrentControlSet\Enum\USBSTOR)"),
                                        L"USB storage device records", LR"(HKLM\SYSTEM\CurrentControlSet\Enum\USBSTOR)"));
    finding.details.push_back(std::to_wstring(ValueCount(LR"(SYSTEM\MountedDevices)")) +
                              L" drive letter and volume records (HKLM\\SYSTEM\\MountedDevices)");
    if (!IsFullPath(windows)) return;
    std::size_t oemFiles = 0;
    for (const ListedFile& file : NormalFiles(windows + L"\\inf\\*")) {
        if ((windows + L"\\inf\\" + file.name).find(L"\\oem") != std::wstring::npos) ++oemFiles;
    }
    finding.details.push_back(std::to_wstring(oemFiles) + L" OEM driver information files would be deleted (" + windows + L"\\inf)");
    for (const wchar_t* file : {L"\\setupapi.log", L"\\inf\\INFCACHE.1"}) {
        if (GetFileAttributesW((windows + file).c_str()) != INVALID_FILE_ATTRIBUTES) {
            finding.details.push_back(windows + file + L" would be deleted");
        }
    }
}

void EmptyDriverFinding(OptionFinding& finding, const std::wstring& windows) {
    finding.verdict = Verdict::Fine;
    if (!IsFullPath(windows)) {
        finding.details.push_back(L"the Windows folder is not known; the drivers folder was not examined");
        return;
    }
    const std::wstring drivers = windows + L"\\system32\\drivers\\";
    for (const ListedFile& file : NormalFiles(drivers + L"*.sys")) {
        if (file.size != 0) continue;
        finding.verdict = Verdict::NeedsRepair;
        finding.details.push_back(drivers + file.name + L" is empty and would be deleted");
    }
}

void CommandFinding(OptionFinding& finding, const std::wstring& windows, std::span<const SystemCommand> commands) {
    for (const SystemCommand& command : commands) {
        try {
            finding.details.push_back(L"would run " + CommandLine(windows, command));
        } catch (const std::exception&) {
            finding.details.push_back(L"would run " + std::wstring(command.program) + L" " + std::wstring(command.arguments) +
                                      L" (the Windows folder is not known)");
        }
    }
}

void ProgramFilesFinding(OptionFinding& finding, const ScanInputs& inputs) {
    const Observed current = Observe(RegistryRoot::LocalMachine, LR"(Software\Microsoft\Windows\CurrentVersion)", L"ProgramFilesDir");
    finding.details.push_back(LR"(HKLM\Software\Microsoft\Windows\CurrentVersion\ProgramFilesDir is )" + Describe(current));
    if (inputs.programFilesFolder) finding.details.push_back(L"would become \"" + *inputs.programFilesFolder + L"\"");
}

}  // namespace

std::wstring_view VerdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Fine: return L"fine";
    case Verdict::NeedsRepair: return L"needs repair";
    case Verdict::Informational: return L"informational";
    }
    return {};
}

std::vector<OptionFinding> ScanOptions(const ScanInputs& inputs) {
    std::vector<OptionFinding> findings(18);
    for (int option = 1; option <= 18; ++option) findings[static_cast<std::size_t>(option - 1)].option = option;
    const auto at = [&](int option) -> OptionFinding& { return findings[static_cast<std::size_t>(option - 1)]; };
    for (const ScanCheck& check : ScanChecks()) {
        if (std::optional<std::wstring> detail = Evaluate(check)) {
            at(check.option).verdict = Verdict::NeedsRepair;
            at(check.option).details.push_back(std::move(*detail));
        }
    }
    for (int informational : {1, 4, 9, 11, 14, 15}) at(informational).verdict = Verdict::Informational;
    UsbDeviceFinding(at(1));
    UsbDriveFinding(at(4), inputs.windowsFolder);
    CommandFinding(at(9), inputs.windowsFolder, TcpIpReset());
    CommandFinding(at(11), inputs.windowsFolder, WinsockReset());
    CommandFinding(at(14), inputs.windowsFolder, CheckDiskScheduleReset());
    EmptyDriverFinding(at(13), inputs.windowsFolder);
    ProgramFilesFinding(at(15), inputs);
    return findings;
}

bool AnyNeedsRepair(std::span<const OptionFinding> findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const OptionFinding& finding) { return finding.verdict == Verdict::NeedsRepair; });
}

std::vector<std::wstring> FindingLines(std::span<const OptionFinding> findings, std::wstring_view (*optionTitle)(int option)) {
    std::vector<std::wstring> lines;
    for (const OptionFinding& finding : findings) {
        lines.push_back(std::to_wstring(finding.option) + L" " + std::wstring(optionTitle(finding.option)) + L": " +
                        std::wstring(VerdictText(finding.verdict)));
        for (const std::wstring& detail : finding.details) lines.push_back(L"    " + detail);
    }
    return lines;
}

}  // namespace tarvo::repairs
