#pragma once
// What the tests of the real main window share: a message pump, a shown Form1 over the test run
// platform, and the state of the system menu's scan item.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "RepairRunRecorder.h"
#include "app/Form1.h"
#include "app/ScanMenu.h"
#include "repairs/RepairOptions.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistrySandbox.h"

namespace tarvo::app {

inline void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// A main window, shown and in the foreground, that asks its questions through `boxes`.
inline std::unique_ptr<Form1> ShowForm1(host::MessageBoxes& boxes, const RepairRunPlatform& platform) {
    std::unique_ptr<Form1> form = Form1::Create(GetModuleHandleW(nullptr), boxes, platform);
    if (!form) return form;
    form->Show(SW_SHOW);
    SetForegroundWindow(form->hwnd());
    PumpMessages();
    return form;
}

// Whether "Scan without changing anything" is enabled when the system menu opens.
inline bool ScanItemEnabled(HWND window) {
    const HMENU menu = GetSystemMenu(window, FALSE);
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    return (GetMenuState(menu, kScanSystemCommand, MF_BYCOMMAND) & MF_GRAYED) == 0;
}

// A shown main window over the sandboxed registry, recording message boxes and the test platform.
class ShownForm1Test : public testing::RegistrySandboxTest {
protected:
    void SetUp() override { ASSERT_TRUE(form_); }

    testing::RecordingMessageBoxes boxes_;
    TestRunPlatform platform_;
    std::unique_ptr<Form1> form_ = ShowForm1(boxes_, platform_.platform);
};

}  // namespace tarvo::app
