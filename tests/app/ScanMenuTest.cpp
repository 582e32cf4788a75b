// The window's "Scan without changing anything": findings into List1, exactly the options that need
// repair ticked, nothing changed. That no scan runs during a run is tested in
// Form1RunTest.cpp, while the run asks its question.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Form1TestSupport.h"
#include "app/LogListMenu.h"
#include "support/RecordingCommandLauncher.h"
#include "support/RegistryExport.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/ShellPolicyChecks.h"
#include "support/TempFolder.h"

using namespace tarvo::app;

namespace {

class ScanMenuTest : public tarvo::testing::RegistrySandboxTest {
protected:
    ScanMenuTest() { windows_.MakeFolder(L"system32\\drivers"); }
    std::unique_ptr<Form1> MakeForm() {
        platform_.windowsFolder = [this] { return windows_.Path(); };
        platform_.launcher = &launcher_;
        return Form1::Create(GetModuleHandleW(nullptr), boxes_, platform_);
    }

    tarvo::testing::TempFolder windows_;
    tarvo::testing::RecordingCommandLauncher launcher_;
    RepairRunPlatform platform_;
    tarvo::testing::RecordingMessageBoxes boxes_;  // a real box would stop the test
};

}  // namespace

TEST_F(ScanMenuTest, TicksExactlyWhatNeedsRepairWritesTheFindingsAndChangesNothing) {
    using namespace tarvo::testing;
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    windows_.MakeFile(L"system32\\drivers\\null.sys", 0);
    const std::unique_ptr<Form1> form = MakeForm();
    ASSERT_TRUE(form);
    form->CheckValue(10, 1);  // the Registry Editor is fine: its tick goes
    const std::wstring before = ExportSandbox();
    ASSERT_TRUE(ScanItemEnabled(form->hwnd()));
    SendMessageW(form->hwnd(), WM_SYSCOMMAND, kScanSystemCommand, 0);

    EXPECT_EQ(ExportSandbox(), before);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_TRUE(windows_.Exists(L"system32\\drivers\\null.sys"));
    // An empty sandbox also lacks the autorun, file-type, USB storage, hidden-file, Folder Options and shell settings.
    std::vector<int> ticked;
    for (int option = 1; option <= tarvo::repairs::kOptionCount; ++option) {
        if (form->IsTicked(option)) ticked.push_back(option);
    }
    EXPECT_EQ(ticked, (std::vector<int>{2, 3, 5, 6, 8, 12, 13, 17}));
    const std::vector<std::wstring> lines = ListLines(form->Control(kList1Id));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), L"Scan without changing anything:");
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"6 Enable Task Manager: needs repair"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"10 Enable Registry Editor: fine"), lines.end());
    EXPECT_EQ(lines.back(), L"Scan finished: 8 options need repair and are ticked; press FIX to repair them.");
}
