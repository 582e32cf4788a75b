// Key paths and value names are passed letter for letter as the repair tables write them. The registry
// compares names without regard to case but stores a name as it was first created, so each table run
// on an empty registry leaves its own spelling behind, and that is what these tests read back.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "registry/RegistryKeyIo.h"
#include "registry/cRegistry.h"
#include "repairs/ShellPolicyRepairs.h"
#include "repairs/SystemRepairs.h"
#include "repairs/UsbRepairs.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistrySandbox.h"

namespace tarvo::repairs {
namespace {

using Strings = std::vector<std::wstring>;

// Every value below `key` as "path : name" ("path" alone for a key with neither values nor subkeys),
// with the letters the registry stored.
void CollectEntries(HKEY key, const std::wstring& path, Strings& entries) {
    DWORD valueCount = 0;
    DWORD maxNameLength = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount, &maxNameLength, nullptr,
                     nullptr, nullptr);
    for (DWORD index = 0; index < valueCount; ++index) {
        std::wstring name(maxNameLength + 1, L'\0');
        DWORD length = static_cast<DWORD>(name.size());
        if (RegEnumValueW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) continue;
        name.resize(length);
        entries.push_back(path + L" : " + name);
    }
    const Strings subkeys = registry::SubkeyNames(key);
    if (valueCount == 0 && subkeys.empty() && !path.empty()) entries.push_back(path);
    for (const std::wstring& subkey : subkeys) {
        const host::UniqueRegKey child = registry::OpenKey(key, subkey, KEY_READ);
        if (child) CollectEntries(child.Get(), path.empty() ? subkey : path + L"\\" + subkey, entries);
    }
}

Strings Entries(HKEY root) {
    Strings entries;
    CollectEntries(root, L"", entries);
    std::sort(entries.begin(), entries.end());
    return entries;
}

struct Written {
    Strings machine;
    Strings user;
};

// Runs `group` alone on an empty registry and reads back what it left.
Written RunAlone(const RepairGroup& group) {
    const testing::RegistrySandbox sandbox;
    testing::RecordingMessageBoxes boxes;
    registry::cRegistry registry(boxes);
    testing::RecordingRunHost host;
    testing::RunGroup(group, registry, host);
    return {Entries(HKEY_LOCAL_MACHINE), Entries(HKEY_CURRENT_USER)};
}

Strings Sorted(Strings entries) {
    std::sort(entries.begin(), entries.end());
    return entries;
}

const std::wstring kCurrentVersion = LR"(Software\Microsoft\Windows\CurrentVersion)";
const std::wstring kSystemPolicies = kCurrentVersion + LR"(\Policies\System : )";
const std::wstring kRecycleBin = L"{645FF040-5081-101B-9F08-00AA002F954E}";

TEST(KeyLetters, FolderOptionsGroups) {
    EXPECT_EQ(RunAlone(FolderOptionsPolicyCleanup()).machine, Strings{kCurrentVersion + LR"(\Policies\Explorer)"});

    const std::wstring policies = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\policies)";
    const std::wstring twin = policies + LR"(\System\Advanced\Folder)";
    const std::wstring folder = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Advanced\Folder)";
    Strings expected = {policies + LR"(\Explorer : NoViewOnDrive)", policies + LR"(\Explorer : NoDrives)",
                        policies + LR"(\Explorer : NoFolderOptions)"};
    for (const std::wstring& base : {twin, folder}) {
        for (const wchar_t* name : {L"CheckedValue", L"DefaultValue"}) {
            expected.push_back(base + LR"(\Hidden\NOHIDDEN : )" + name);
            expected.push_back(base + LR"(\Hidden\SHOWALL : )" + name);
        }
        for (const wchar_t* name : {L"CheckedValue", L"DefaultValue", L"UncheckedValue"}) {
            expected.push_back(base + LR"(\SuperHidden : )" + name);
        }
    }
    const Written written = RunAlone(FolderOptions());
    EXPECT_EQ(written.machine, Sorted(expected));
    EXPECT_TRUE(written.user.empty());
}

TEST(KeyLetters, RecycleBinGroups) {
    const std::wstring icons = kCurrentVersion + LR"(\Explorer\HideDesktopIcons\)";
    EXPECT_EQ(RunAlone(RecycleBinDesktopIcon()).machine,
              Sorted({icons + L"ClassicStartMenu : " + kRecycleBin, icons + L"NewStartPanel : " + kRecycleBin}));
    EXPECT_EQ(RunAlone(RecycleBinName()).machine,
              Strings{LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Desktop\NameSpace\)" + kRecycleBin + L" : "});
}

TEST(KeyLetters, PolicyGroups) {
    Written written = RunAlone(RegistryEditor());
    EXPECT_EQ(written.user, Strings{kSystemPolicies + L"DisableRegistryTools"});
    EXPECT_EQ(written.machine, Strings{kSystemPolicies + L"DisableRegistryTools"});

    written = RunAlone(TaskManager());
    EXPECT_EQ(written.user, Strings{kSystemPolicies + L"DisableTaskMgr"});
    EXPECT_EQ(written.machine, Strings{kSystemPolicies + L"DisableTaskMgr"});

    written = RunAlone(PasswordAndLock());
    const Strings passwordAndLock = {kSystemPolicies + L"DisableChangePassword", kSystemPolicies + L"DisableLockWorkStation"};
    EXPECT_EQ(written.user, passwordAndLock);
    EXPECT_EQ(written.machine, passwordAndLock);

    written = RunAlone(DisplayAndLogonShell());
    EXPECT_EQ(written.user, Strings{kSystemPolicies + L"NoDispAppearancePage"});
    EXPECT_EQ(written.machine, Sorted({kSystemPolicies + L"NoDispBackgroundPage", kSystemPolicies + L"NoDispCPL",
                                       kSystemPolicies + L"NoDispScrSavPage", kSystemPolicies + L"NoDispSettingsPage",
                                       LR"(Software\Microsoft\Windows NT\CurrentVersion\Winlogon : shell)"}));

    written = RunAlone(CommandPrompt());
    EXPECT_EQ(written.user, Strings{kSystemPolicies + L"DisableCMD"});
    EXPECT_EQ(written.machine, Sorted({kSystemPolicies + L"DisableCMD",
                                       LR"(Software\Microsoft\Command Processor : EnableExtensions)"}));

    written = RunAlone(AllDrives());
    const std::wstring explorer = kCurrentVersion + LR"(\Policies\Explorer : )";
    EXPECT_EQ(written.user, Sorted({explorer + L"NoDrives", explorer + L"NoViewOnDrive"}));
    EXPECT_EQ(written.machine, Sorted({explorer + L"NoDrives", explorer + L"NoViewOnDrive"}));
}

TEST(KeyLetters, HiddenFilesGroup) {
    const Written written = RunAlone(HiddenFilesAndFolders());
    const std::wstring advanced = kCurrentVersion + LR"(\Policies\System\Advanced : )";
    EXPECT_EQ(written.machine, Sorted({advanced + L"ShowSuperHidden", advanced + L"Hidden", advanced + L"DontPrettyPath",
                                       LR"(Software\Microsoft\MSMQ\Parameters : ShowSuperHidden)"}));
    const std::wstring user = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Advanced : )";
    EXPECT_EQ(written.user, Sorted({user + L"ShowSuperHidden", user + L"Hidden", user + L"DontPrettyPath"}));
}

TEST(KeyLetters, UsbAndSystemGroups) {
    EXPECT_EQ(RunAlone(UsbStorageEnable()).machine,
              Sorted({LR"(System\CurrentControlSet\Services\USB : DisableSelectiveSuspend)",
                      LR"(System\CurrentControlSet\Services\USBSTOR : DisableSelectiveSuspend)",
                      LR"(System\CurrentControlSet\Services\USBSTOR : Start)"}));
    EXPECT_EQ(RunAlone(AutorunDisable()).machine,
              Sorted({LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\IniFileMapping\Autorun.inf : )",
                      LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\Explorer : NoDriveTypeAutoRun)"}));
    const RepairStep folder = ProgramFilesFolderStep(L"D:\\Apps");
    EXPECT_EQ(RunAlone(RepairGroup{L"Program files folder", std::span(&folder, 1)}).machine, Strings{kCurrentVersion + L" : ProgramFilesDir"});
}

}  // namespace
}  // namespace tarvo::repairs
