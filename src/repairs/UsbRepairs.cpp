#include "repairs/UsbRepairs.h"

#include <stdexcept>

#include "app/Form1Files.h"
#include "repairs/SkipOnError.h"
#include "repairs/WindowsFolder.h"

namespace tarvo::repairs {

namespace {

constexpr std::int32_t kPauseMs = 50;

constexpr UsbAction Log(std::wstring_view line) { return {UsbOperation::LogLine, line}; }
constexpr UsbAction DeleteKey(std::wstring_view key) { return {UsbOperation::DeleteKey, key}; }
constexpr UsbAction RemoveFile(std::wstring_view relativePath) { return {UsbOperation::DeleteWindowsFile, relativePath}; }

constexpr UsbAction kUsbDriveReset[] = {
    Log(L"Clearing USB Storage Device Driver's Information.."),
    DeleteKey(L"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR"),
    DeleteKey(L"SYSTEM\\MountedDevices"),
    DeleteKey(L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E967-E325-11CE-BFC1-08002BE10318}"),  // disk drives
    {UsbOperation::DeleteOemInfFiles, {}},
    RemoveFile(L"\\setupapi.log"),
    RemoveFile(L"\\inf\\INFCACHE.1"),
};

constexpr UsbAction kUsbDeviceReset[] = {
    {UsbOperation::AskToContinue, kUsbDeviceQuestion},
    DeleteKey(L"SYSTEM\\CurrentControlSet\\Enum\\USB"),
    {UsbOperation::Pause, {}},
    Log(L"Clearing USB Device Driver's Information .."),
};

const RegistryAction kUsbStorageEnable[] = {
    LogLine(L"USB Storage Device Driver enabled"),
    CreateKey(kHklm, L"System\\CurrentControlSet\\Services\\USB"),
    SetNumber(kHklm, L"System\\CurrentControlSet\\Services\\USB", L"DisableSelectiveSuspend", 1),
    CreateKey(kHklm, L"System\\CurrentControlSet\\Services\\USBSTOR"),
    SetNumber(kHklm, L"System\\CurrentControlSet\\Services\\USBSTOR", L"DisableSelectiveSuspend", 1),
    SetNumber(kHklm, L"SYSTEM\\CurrentControlSet\\Services\\USBSTOR", L"Start", 3),  // start on demand
};

// One action; false when the table ends here.
bool RunUsbAction(const UsbAction& action, registry::cRegistry* registry, const UsbActionHost& host) {
    switch (action.operation) {
    case UsbOperation::LogLine:
        host.addLogLine(std::wstring(action.text));
        return true;
    case UsbOperation::DeleteKey:
        if (!registry) throw std::runtime_error("no registry object");
        registry->ClassKey(kHklm);
        registry->SectionKey(std::wstring(action.text));
        registry->DeleteKey(true);
        return true;
    case UsbOperation::DeleteOemInfFiles:
        app::DeleteOemInfFiles(RequireFullPath(host.windowsFolder()));
        return true;
    case UsbOperation::DeleteWindowsFile:
        // A failure only skips it.
        DeleteFileW((RequireFullPath(host.windowsFolder()) + std::wstring(action.text)).c_str());
        return true;
    case UsbOperation::AskToContinue:
        return host.askYesNo(std::wstring(action.text), kUsbQuestionTitle);
    case UsbOperation::Pause:
        host.pause(kPauseMs);
        return true;
    }
    return true;
}

}  // namespace

std::span<const UsbAction> UsbDriveReset() { return kUsbDriveReset; }
std::span<const UsbAction> UsbDeviceReset() { return kUsbDeviceReset; }
std::span<const RegistryAction> UsbStorageEnable() { return kUsbStorageEnable; }

void RunUsbActions(std::span<const UsbAction> actions, registry::cRegistry* registry,
                   const UsbActionHost& host) noexcept {
    for (const UsbAction& action : actions) {
        bool goOn = false;  // a question that cannot be asked counts as No
        SkipOnError([&] { goOn = RunUsbAction(action, registry, host); });
        if (!goOn && action.operation == UsbOperation::AskToContinue) return;
    }
}

}  // namespace tarvo::repairs
