/*
 * Holds the shell and policy repair tables and hands each one out as a named RepairGroup. Every
 * table is a constexpr array of RepairStep rows built with the RepairStep helpers. The executor
 * runs each table row by row, in order. The scan table in ScanChecks.cpp lists the same values for
 * each option, so a row added or removed here needs the matching change there.
 */
#include "repairs/ShellPolicyRepairs.h"

#include "repairs/RepairKeys.h"

namespace tarvo::repairs {

namespace {

// A row carrying this ticks the host's progress once after it runs, whether or not anything
// changed. In kFolderOptions that gives 12 ticks: rows 1 to 3 plus the nine Explorer-key writes.
constexpr Then kStep = Then::ProgressStep;

// Key paths are passed letter for letter as the groups were written (the registry ignores case);
// the ones other tables name too are in RepairKeys.h.
constexpr std::wstring_view kPoliciesExplorerLower = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer)";

// Used as the value name under both HideDesktopIcons keys, and spelled out again inside the
// kRecycleBinName key path, so the two must change together.
constexpr std::wstring_view kRecycleBinClsid = L"{645FF040-5081-101B-9F08-00AA002F954E}";

// The Policies\System twin of a Folder Options setting: a healthy machine has none, so a missing one
// is no fault.
constexpr RepairStep Twin(std::wstring_view key, std::wstring_view value, std::int32_t datum) {
    // No progress step is passed here, so a twin never ticks on its own; the Explorer-key row that
    // follows it in kFolderOptions carries the tick for the pair.
    return AbsentIsFine(SetNumber(kHklm, key, value, datum));
}

// Rows 4 to 12 write the Policies\System twin first, then the Explorer key; the step follows the pair.
constexpr RepairStep kFolderOptions[] = {
    ClearPolicy(kHklm, kPoliciesExplorerLower, L"NoViewOnDrive", kStep),  // 1
    ClearPolicy(kHklm, kPoliciesExplorerLower, L"NoDrives", kStep),       // 2
    ClearPolicy(kHklm, kPoliciesExplorer, L"NoFolderOptions", kStep),     // 3
    Twin(kNoHiddenPolicy, L"CheckedValue", 2),                            // 4
    SetNumber(kHklm, kNoHidden, L"CheckedValue", 2, kStep),
    Twin(kNoHiddenPolicy, L"DefaultValue", 2),                            // 5
    SetNumber(kHklm, kNoHidden, L"DefaultValue", 2, kStep),
    Twin(kShowAllPolicy, L"CheckedValue", 1),                             // 6
    SetNumber(kHklm, kShowAll, L"CheckedValue", 1, kStep),
    Twin(kShowAllPolicy, L"DefaultValue", 2),                             // 7
    SetNumber(kHklm, kShowAll, L"DefaultValue", 2, kStep),
    Twin(kSuperHiddenPolicy, L"CheckedValue", 0),                         // 8
    SetNumber(kHklm, kSuperHidden, L"CheckedValue", 0, kStep),
    Twin(kShowAllPolicy, L"DefaultValue", 2),                             // 9 (repeats 7)
    SetNumber(kHklm, kShowAll, L"DefaultValue", 2, kStep),
    Twin(kSuperHiddenPolicy, L"CheckedValue", 0),                         // 10 (repeats 8)
    SetNumber(kHklm, kSuperHidden, L"CheckedValue", 0, kStep),
    Twin(kSuperHiddenPolicy, L"DefaultValue", 0),                         // 11
    SetNumber(kHklm, kSuperHidden, L"DefaultValue", 0, kStep),
    Twin(kSuperHiddenPolicy, L"UncheckedValue", 1),                       // 12
    SetNumber(kHklm, kSuperHidden, L"UncheckedValue", 1, kStep),
};

// The key is created first so that the delete has a key to open. A value that is missing, an empty
// text or empty bytes is kept; any other datum, such as the number 1, is deleted. Neither row
// ticks progress.
constexpr RepairStep kFolderOptionsPolicyCleanup[] = {
    CreateKey(kHklm, kPoliciesExplorer),
    DeleteValueUnlessEmpty(kHklm, kPoliciesExplorer, L"NoFolderOptions"),
};

// Writes 0 under the Recycle Bin's value name in both start-menu layouts' keys, one tick each.
constexpr RepairStep kRecycleBinDesktopIcon[] = {
    SetNumber(kHklm, LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\HideDesktopIcons\ClassicStartMenu)",
              kRecycleBinClsid, 0, kStep),
    SetNumber(kHklm, LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\HideDesktopIcons\NewStartPanel)",
              kRecycleBinClsid, 0, kStep),
};

// Only the HKLM row ticks, so the pair counts as one progress step.
constexpr RepairStep kRegistryEditor[] = {
    ClearPolicy(kHkcu, kPoliciesSystem, L"DisableRegistryTools"),
    ClearPolicy(kHklm, kPoliciesSystem, L"DisableRegistryTools", kStep),
};

// The closing SelectRoot changes nothing on the machine but carries the group's single tick. It
// also leaves the registry object's root at HKLM, after the HKCU row that came just before.
constexpr RepairStep kTaskManager[] = {
    ClearPolicy(kHklm, kPoliciesSystem, L"DisableTaskMgr"),
    ClearPolicy(kHkcu, kPoliciesSystem, L"DisableTaskMgr"),
    WithProgressStep(SelectRoot(kHklm)),
};

// No row ticks, so this group never moves the progress bar.
constexpr RepairStep kPasswordAndLock[] = {
    ClearPolicy(kHkcu, kPoliciesSystem, L"DisableChangePassword"),
    ClearPolicy(kHkcu, kPoliciesSystem, L"DisableLockWorkStation"),
    ClearPolicy(kHklm, kPoliciesSystem, L"DisableChangePassword"),
    ClearPolicy(kHklm, kPoliciesSystem, L"DisableLockWorkStation"),
};

// The appearance page is cleared for the user only, the other four pages for the machine only.
constexpr RepairStep kDisplayAndLogonShell[] = {
    ClearPolicy(kHkcu, kPoliciesSystem, L"NoDispAppearancePage"),
    ClearPolicy(kHklm, kPoliciesSystem, L"NoDispBackgroundPage"),
    ClearPolicy(kHklm, kPoliciesSystem, L"NoDispCPL"),
    ClearPolicy(kHklm, kPoliciesSystem, L"NoDispScrSavPage"),
    ClearPolicy(kHklm, kPoliciesSystem, L"NoDispSettingsPage"),
    SetString(kHklm, kWinlogon, L"shell", L"Explorer.exe"),
};

// Only the EnableExtensions row ticks; it is written even when the value is missing, but its
// absence is not reported as a fault.
constexpr RepairStep kCommandPrompt[] = {
    ClearPolicy(kHkcu, kPoliciesSystem, L"DisableCMD"),
    ClearPolicy(kHklm, kPoliciesSystem, L"DisableCMD"),
    AbsentIsFine(SetNumber(kHklm, kCommandProcessor, L"EnableExtensions", 1, kStep)),  // missing: on
};

// The last three writes leave the registry object's root at HKCU; the trailing SelectRoot puts it
// back at HKLM for the groups that follow.
constexpr RepairStep kHiddenFilesAndFolders[] = {
    SetNumber(kHklm, kPoliciesSystemAdvanced, L"ShowSuperHidden", 1),
    SetNumber(kHklm, kPoliciesSystemAdvanced, L"Hidden", 1),
    SetNumber(kHklm, kPoliciesSystemAdvanced, L"DontPrettyPath", 0),
    SetNumber(kHklm, kMsmqParameters, L"ShowSuperHidden", 1),
    // The CD/DVD drive class key ({4D36E965-...}) keeps all its values: deleting its unnamed value
    // would erase the device class's description and repairs nothing, so no row stands here.
    SetNumber(kHkcu, kUserExplorerAdvanced, L"ShowSuperHidden", 1),
    SetNumber(kHkcu, kUserExplorerAdvanced, L"Hidden", 1),
    SetNumber(kHkcu, kUserExplorerAdvanced, L"DontPrettyPath", 0),
    SelectRoot(kHklm),
};

// The SuccessLine is logged as written when no clear failed, and as a failure line otherwise.
// Because the group shows a line of its own, RunSteps adds no end-of-group failure line.
constexpr RepairStep kAllDrives[] = {
    ClearPolicy(kHkcu, kPoliciesExplorer, L"NoDrives"),
    ClearPolicy(kHkcu, kPoliciesExplorer, L"NoViewOnDrive"),
    ClearPolicy(kHklm, kPoliciesExplorer, L"NoDrives"),
    ClearPolicy(kHklm, kPoliciesExplorer, L"NoViewOnDrive"),
    SuccessLine(L"All Drives Enabled and Visible..."),
};

// SetValue selects this row's value type on the registry object, so that type stays selected after
// the group ends.
constexpr RepairStep kRecycleBinName[] = {
    SetString(kHklm, LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Desktop\NameSpace\{645FF040-5081-101B-9F08-00AA002F954E})",
              L"", L"Recycle Bin"),
};

}  // namespace

// Each accessor returns a function-local static, so the reference and the span over the
// namespace-scope array stay valid for the whole program.
const RepairGroup& FolderOptionsPolicyCleanup() {
    static constexpr RepairGroup group{L"Folder Options policy clean-up", kFolderOptionsPolicyCleanup};
    return group;
}
// Rows 9 and 10 repeat rows 7 and 8. By then the shared reading finds those values already as
// wanted, so each repeat only adds to alreadyAsWanted, is not journaled, and still ticks progress.
const RepairGroup& FolderOptions() {
    static constexpr RepairGroup group{L"Enable Folder Options", kFolderOptions};
    return group;
}
const RepairGroup& RecycleBinDesktopIcon() {
    static constexpr RepairGroup group{L"Recycle Bin desktop icon", kRecycleBinDesktopIcon};
    return group;
}
const RepairGroup& RegistryEditor() {
    static constexpr RepairGroup group{L"Enable Registry Editor", kRegistryEditor};
    return group;
}
const RepairGroup& TaskManager() {
    static constexpr RepairGroup group{L"Enable Task Manager", kTaskManager};
    return group;
}
const RepairGroup& PasswordAndLock() {
    static constexpr RepairGroup group{L"Enable ChangePassword and LockWorkStation", kPasswordAndLock};
    return group;
}
const RepairGroup& DisplayAndLogonShell() {
    static constexpr RepairGroup group{L"Display settings and logon shell", kDisplayAndLogonShell};
    return group;
}
const RepairGroup& CommandPrompt() {
    static constexpr RepairGroup group{L"Enable Command Prompt", kCommandPrompt};
    return group;
}
const RepairGroup& HiddenFilesAndFolders() {
    static constexpr RepairGroup group{L"Show hidden files and folders", kHiddenFilesAndFolders};
    return group;
}
const RepairGroup& AllDrives() {
    static constexpr RepairGroup group{L"Enable and show all drives", kAllDrives};
    return group;
}
const RepairGroup& RecycleBinName() {
    static constexpr RepairGroup group{L"Recycle Bin name", kRecycleBinName};
    return group;
}

}  // namespace tarvo::repairs
