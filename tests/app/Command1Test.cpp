// Command1, the FIX button, in the real window: the space bar starts the run, FIX is disabled for it,
// and the keyboard focus is on FIX again afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include "Form1TestSupport.h"
#include "support/WindowTexts.h"

using namespace tarvo::app;
using Command1Test = ShownForm1Test;

TEST_F(Command1Test, TheSpaceBarRunsTheRepairsAndTheFocusComesBackToFix) {
    const HWND fix = form_->Control(kCommand1Id);
    EXPECT_EQ(tarvo::testing::ClassName(fix), L"Command");
    // Twice: the second time a window of the program takes the activation during the run and gives
    // it back, as a message box or a command's window does, while FIX is disabled.
    for (const bool activationTaken : {false, true}) {
        bool disabledDuringRun = false;
        SetFocus(fix);
        ASSERT_EQ(GetFocus(), fix);
        // The run's first pause sees FIX disabled, as the property and as the window.
        SetTimer(form_->hwnd(), 1, 1, nullptr);
        tarvo::host::WindowSubclass watch;
        watch.Install(form_->hwnd(), [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            if (m == WM_TIMER && form_->RunInProgress()) {
                disabledDuringRun = !IsWindowEnabled(fix) && !form_->Command1().Model().Enabled();
                KillTimer(w, 1);
                if (activationTaken) {
                    const tarvo::host::UniqueWindow box(CreateWindowExW(0, L"STATIC", L"box", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, w,
                                                                          nullptr, nullptr, nullptr));
                    SetActiveWindow(box.Get());
                    EXPECT_NE(GetActiveWindow(), w);
                }  // destroyed: the window is activated again
            }
            return tarvo::host::WindowSubclass::CallPrevious(w, m, wp, lp);
        });
        SendMessageW(fix, WM_KEYDOWN, VK_SPACE, 1);
        SendMessageW(fix, WM_KEYUP, VK_SPACE, 0xC0000001);
        watch.Remove();

        EXPECT_TRUE(disabledDuringRun);
        EXPECT_FALSE(form_->RunInProgress());
        const HWND list = form_->Control(kList1Id);
        EXPECT_GT(SendMessageW(list, LB_GETCOUNT, 0, 0), 4);  // the run went to its end
        EXPECT_TRUE(IsWindowEnabled(fix) && form_->Command1().Model().Enabled());
        EXPECT_EQ(GetActiveWindow(), form_->hwnd());
        EXPECT_EQ(GetFocus(), fix) << (activationTaken ? "after another window took the activation" : "");
    }
}
