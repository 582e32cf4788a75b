#include "repairs/ShellPolicyRepairs.h"

#include "repairs/RepairKeys.h"

namespace tarvo::repairs {

namespace {

constexpr Then kStep = Then::ProgressStep;

// Key paths are passed letter for letter as the groups were written (the registry ignores case);
// the ones other tables name too are in RepairKeys.h.
constexpr std::wstring_view kPoliciesExplorerLower = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer)";


constexpr std::wstring_view kRecycleBinClsid = L"{645FF040-5081-101B-9F08-00AA002F954E}";

// Rows 4 to 12 write the Policies\System twin first, then the Explorer key; the step follows the pair.
constexpr RepairStep kFolderOptions[] = {
    SetNumber(kHklm, kPoliciesExplorerLower, L"NoViewOnDrive", 0, kStep),   // 1
    SetNumber(kHklm, kPoliciesExplorerLower, L"NoDrives", 0, kStep),        // 2
    SetNumber(kHklm, kPoliciesExplorer, L"NoFolderOptions", 0, kStep),      // 3
    SetNumber(kHklm, kNoHiddenPolicy, L"CheckedValue", 2),                  // 4
    SetNumber(kHklm, kNoHidden, L"CheckedValue", 2, kStep),
    SetNumber(kHklm, kNoHiddenPolicy, L"DefaultValue", 2),                  // 5
    SetNumber(kHklm, kNoHidden, L"DefaultValue", 2, kStep),
    SetNumber(kHklm, kShowAllPolicy, L"CheckedValue", 1),                   // 6
    SetNumber(kHklm, kShowAll, L"CheckedValue", 1, kStep),
    SetNumber(kHklm, kShowAllPolicy, L"DefaultValue", 2),                   // 7
    SetNumber(kHklm, kShowAll, L"DefaultValue", 2, kStep),
    SetNumber(kHklm, kSuperHiddenPolicy, L"CheckedValue", 0),               // 8
    SetNumber(kHklm, kSuperHidden, L"CheckedValue", 0, kStep),
    SetNumber(kHklm, kShowAllPolicy, L"DefaultValue", 2),                   // 9 (repeats 7)
    SetNumber(kHklm, kShowAll, L"DefaultValue", 2, kStep),
    SetNumber(kHklm, kSuperHiddenPolicy, L"CheckedValue", 0),               // 10 (repeats 8)
    SetNumber(kHklm, kSuperHidden, L"CheckedValue", 0, kStep),
    SetNumber(kHklm, kSuperHiddenPolicy, L"DefaultValue", 0),               // 11
    SetNumber(kHklm, kSuperHidden, L"DefaultValue", 0, kStep),
    SetNumber(kHklm, kSuperHiddenPolicy, L"UncheckedValue", 1),             // 12
    SetNumber(kHklm, kSuperHidden, L"UncheckedValue", 1, kStep),
};

constexpr RepairStep kFolderOptionsPolicyCleanup[] = {
    CreateKey(kHklm, kPoliciesExplorer),
    DeleteValueUnlessEmpty(kHklm, kPoliciesExplorer, L"NoFolderOptions"),
};

constexpr RepairStep kRecycleBinDesktopIcon[] = {
    SetNumber(kHklm, LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\HideDesktopIcons\ClassicStartMenu)",
              kRecycleBinClsid, 0, kStep),
    SetNumber(kHklm, LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\HideDesktopIcons\NewStartPanel)",
              kRecycleBinClsid, 0, kStep),
};

constexpr RepairStep kRegistryEditor[] = {
    SetNumber(kHkcu, kPoliciesSystem, L"DisableRegistryTools", 0),
    SetNumber(kHklm, kPoliciesSystem, L"DisableRegistryTools", 0, kStep),
};

constexpr RepairStep kTaskManager[] = {
    SetNumber(kHklm, kPoliciesSystem, L"DisableTaskMgr", 0),
    SetNumber(kHkcu, kPoliciesSystem, L"DisableTaskMgr", 0),
    WithProgressStep(SelectRoot(kHklm)),
};

constexpr RepairStep kPasswordAndLock[] = {
    SetNumber(kHkcu, kPoliciesSystem, L"DisableChangePassword", 0),
    SetNumber(kHkcu, kPoliciesSystem, L"DisableLockWorkStation", 0),
    SetNumber(kHklm, kPoliciesSystem, L"DisableChangePassword", 0),
    SetNumber(kHklm, kPoliciesSystem, L"DisableLockWorkStation", 0),
};

// The appearance page is cleared for the user only, the other four pages for the machine only.
constexpr RepairStep kDisplayAndLogonShell[] = {
    SetNumber(kHkcu, kPoliciesSystem, L"NoDispAppearancePage", 0),
    SetNumber(kHklm, kPoliciesSystem, L"NoDispBackgroundPage", 0),
    SetNumber(kHklm, kPoliciesSystem, L"NoDispCPL", 0),
    SetNumber(kHklm, kPoliciesSystem, L"NoDispScrSavPage", 0),
    SetNumber(kHklm, kPoliciesSystem, L"NoDispSettingsPage", 0),
    SetString(kHklm, kWinlogon, L"shell", L"Explorer.exe"),
};

constexpr RepairStep kCommandPrompt[] = {
    SetNumber(kHkcu, kPoliciesSystem, L"DisableCMD", 0),
    SetNumber(kHklm, kPoliciesSystem, L"DisableCMD", 0),
    SetNumber(kHklm, kCommandProcessor, L"EnableExtensions", 1, kStep),
};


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

constexpr RepairStep kAllDrives[] = {
    SetNumber(kHkcu, kPoliciesExplorer, L"NoDrives", 0),
    SetNumber(kHkcu, kPoliciesExplorer, L"NoViewOnDrive", 0),
    SetNumber(kHklm, kPoliciesExplorer, L"NoDrives", 0),
    SetNumber(kHklm, kPoliciesExplorer, L"NoViewOnDrive", 0),
    SuccessLine(L"All Drives Enabled and Visible..."),
};

constexpr RepairStep kRecycleBinName[] = {
    SetString(kHklm, LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Desktop\NameSpace\{645FF040-5081-101B-9F08-00AA002F954E})",
              L"", L"Recycle Bin"),
};

}  // namespace

const RepairGroup& FolderOptionsPolicyCleanup() {
    static constexpr RepairGroup group{L"Folder Options policy clean-up", kFolderOptionsPolicyCleanup};
    return group;
}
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
