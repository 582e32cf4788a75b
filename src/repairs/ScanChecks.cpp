#include "repairs/ScanChecks.h"

#include "repairs/RepairKeys.h"

namespace tarvo::repairs {

namespace {

constexpr RegistryRoot kHkcr = RegistryRoot::ClassesRoot;

constexpr ScanCheck Policy(int option, RegistryRoot root, std::wstring_view key, std::wstring_view value) {
    return {option, Check::PolicyOff, root, key, value, 0, {}};
}
constexpr ScanCheck Number(int option, RegistryRoot root, std::wstring_view key, std::wstring_view value, std::int32_t n) {
    return {option, Check::NumberIs, root, key, value, n, {}};
}
constexpr ScanCheck NumberWhenSet(int option, std::wstring_view key, std::wstring_view value, std::int32_t n) {
    return {option, Check::NumberIsWhenSet, kHklm, key, value, n, {}};
}
constexpr ScanCheck Text(int option, RegistryRoot root, std::wstring_view key, std::wstring_view value, std::wstring_view text) {
    return {option, Check::TextIs, root, key, value, 0, text};
}

constexpr ScanCheck kChecks[] = {
    // 2 autorun: Autorun.inf mapped to nothing and autorun off for every drive type.
    Text(2, kHklm, kAutorunMapping, L"", L"@SYS:DoesNotExist"),
    Number(2, kHklm, kPoliciesExplorer, L"NoDriveTypeAutoRun", 255),
    // 3 file types: each extension points at its standard class.
    Text(3, kHkcr, L".exe", L"", L"exefile"),
    Text(3, kHkcr, L".reg", L"", L"regfile"),
    Text(3, kHkcr, L".txt", L"", L"txtfile"),
    // 5 USB storage driver starts on demand.
    Number(5, kHklm, kUsbStorageService, L"Start", 3),
    // 6 Task Manager.
    Policy(6, kHklm, kPoliciesSystem, L"DisableTaskMgr"),
    Policy(6, kHkcu, kPoliciesSystem, L"DisableTaskMgr"),
    // 7 command prompt; command extensions switched off explicitly.
    Policy(7, kHkcu, kPoliciesSystem, L"DisableCMD"),
    Policy(7, kHklm, kPoliciesSystem, L"DisableCMD"),
    NumberWhenSet(7, kCommandProcessor, L"EnableExtensions", 1),
    // 8 hidden files: the settings that every run writes.
    Number(8, kHklm, kPoliciesSystemAdvanced, L"ShowSuperHidden", 1),
    Number(8, kHklm, kPoliciesSystemAdvanced, L"Hidden", 1),
    Number(8, kHklm, kPoliciesSystemAdvanced, L"DontPrettyPath", 0),
    Number(8, kHklm, kMsmqParameters, L"ShowSuperHidden", 1),
    Number(8, kHkcu, kUserExplorerAdvanced, L"ShowSuperHidden", 1),
    Number(8, kHkcu, kUserExplorerAdvanced, L"Hidden", 1),
    Number(8, kHkcu, kUserExplorerAdvanced, L"DontPrettyPath", 0),
    // 10 Registry Editor.
    Policy(10, kHkcu, kPoliciesSystem, L"DisableRegistryTools"),
    Policy(10, kHklm, kPoliciesSystem, L"DisableRegistryTools"),
    // 12 Folder Options: its policies and the dialog's hidden-file settings (the policy twins only
    // when present: a healthy machine has none).
    Policy(12, kHklm, kPoliciesExplorer, L"NoViewOnDrive"),
    Policy(12, kHklm, kPoliciesExplorer, L"NoDrives"),
    Policy(12, kHklm, kPoliciesExplorer, L"NoFolderOptions"),
    Number(12, kHklm, kNoHidden, L"CheckedValue", 2),
    Number(12, kHklm, kNoHidden, L"DefaultValue", 2),
    Number(12, kHklm, kShowAll, L"CheckedValue", 1),
    Number(12, kHklm, kShowAll, L"DefaultValue", 2),
    Number(12, kHklm, kSuperHidden, L"CheckedValue", 0),
    Number(12, kHklm, kSuperHidden, L"DefaultValue", 0),
    Number(12, kHklm, kSuperHidden, L"UncheckedValue", 1),
    NumberWhenSet(12, kNoHiddenPolicy, L"CheckedValue", 2),
    NumberWhenSet(12, kNoHiddenPolicy, L"DefaultValue", 2),
    NumberWhenSet(12, kShowAllPolicy, L"CheckedValue", 1),
    NumberWhenSet(12, kShowAllPolicy, L"DefaultValue", 2),
    NumberWhenSet(12, kSuperHiddenPolicy, L"CheckedValue", 0),
    NumberWhenSet(12, kSuperHiddenPolicy, L"DefaultValue", 0),
    NumberWhenSet(12, kSuperHiddenPolicy, L"UncheckedValue", 1),
    // 16 password change and workstation lock.
    Policy(16, kHkcu, kPoliciesSystem, L"DisableChangePassword"),
    Policy(16, kHkcu, kPoliciesSystem, L"DisableLockWorkStation"),
    Policy(16, kHklm, kPoliciesSystem, L"DisableChangePassword"),
    Policy(16, kHklm, kPoliciesSystem, L"DisableLockWorkStation"),
    // 17 display pages and the logon shell.
    Policy(17, kHkcu, kPoliciesSystem, L"NoDispAppearancePage"),
    Policy(17, kHklm, kPoliciesSystem, L"NoDispBackgroundPage"),
    Policy(17, kHklm, kPoliciesSystem, L"NoDispCPL"),
    Policy(17, kHklm, kPoliciesSystem, L"NoDispScrSavPage"),
    Policy(17, kHklm, kPoliciesSystem, L"NoDispSettingsPage"),
    Text(17, kHklm, kWinlogon, L"shell", L"Explorer.exe"),
    // 18 drives hidden or locked.
    Policy(18, kHkcu, kPoliciesExplorer, L"NoDrives"),
    Policy(18, kHkcu, kPoliciesExplorer, L"NoViewOnDrive"),
    Policy(18, kHklm, kPoliciesExplorer, L"NoDrives"),
    Policy(18, kHklm, kPoliciesExplorer, L"NoViewOnDrive"),
};

}  // namespace

std::span<const ScanCheck> ScanChecks() { return kChecks; }

}  // namespace tarvo::repairs
