// Key paths and value names are passed letter for letter as the repair tables write them. The registry
// compares names without regard to case but stores a name as it was first created, so each table run
// on an empty registry leaves its own spelling behind, and that is what this test reads back.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "registry/cRegistry.h"
#include "repairs/ShellPolicyRepairs.h"
#include "repairs/SystemRepairs.h"
#include "repairs/UsbRepairs.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistryExport.h"
#include "support/RegistrySandbox.h"

namespace tarvo::repairs {
namespace {

using Strings = std::vector<std::wstring>;

// Every value of `root` as "path : name", with the letters the registry stored.
Strings Entries(HKEY root) {
    Strings entries;
    std::wstring key;
    const std::wstring text = testing::ExportTree(root);
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find(L'\n', start);
        const std::wstring line = text.substr(start, end - start);
        if (line.starts_with(L"[")) key = line.size() > 3 ? line.substr(2, line.size() - 3) : std::wstring();
        else entries.push_back(key + L" : " + line.substr(0, line.rfind(L' ')));
    }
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

// Three groups stand for all: each table's first write of a key names it, letter for letter.
TEST(KeyLetters, AGroupOnAnEmptyRegistryLeavesItsOwnSpelling) {
    const std::wstring systemPolicies = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System : )";
    const struct {
        const RepairGroup& group;
        Strings machine;
        Strings user;
    } cases[] = {
        // "System\", where the shared key list spells the USBSTOR service "SYSTEM\".
        {UsbStorageEnable(),
         {LR"(System\CurrentControlSet\Services\USB : DisableSelectiveSuspend)",
          LR"(System\CurrentControlSet\Services\USBSTOR : DisableSelectiveSuspend)",
          LR"(System\CurrentControlSet\Services\USBSTOR : Start)"},
         {}},
        // The Autorun.inf mapping comes first, so the policy under "Software" is stored under "SOFTWARE".
        {AutorunDisable(),
         {LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\IniFileMapping\Autorun.inf : )",
          LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\Explorer : NoDriveTypeAutoRun)"},
         {}},
        {RegistryEditor(), {systemPolicies + L"DisableRegistryTools"}, {systemPolicies + L"DisableRegistryTools"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.group.name));
        const Written written = RunAlone(c.group);
        EXPECT_EQ(written.machine, c.machine);
        EXPECT_EQ(written.user, c.user);
    }
}

}  // namespace
}  // namespace tarvo::repairs
