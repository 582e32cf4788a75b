#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "Form1TestSupport.h"
#include "host/UniqueHandle.h"
#include "host/VbMath.h"
#include "support/RegistryProbe.h"
#include "support/WindowTexts.h"

using namespace tarvo::app;
using tarvo::host::TwipsToPixels;
using tarvo::testing::WindowText;

namespace {

constexpr wchar_t kCurrentVersion[] = L"Software\\Microsoft\\Windows\\CurrentVersion";

class Form1Test : public tarvo::testing::RegistrySandboxTest {
protected:
    void SetUp() override { ASSERT_TRUE(form_); }

    std::unique_ptr<Form1> form_ = Form1::Create(GetModuleHandleW(nullptr));
};

}  // namespace

// Every control where its design puts it, in twips at the window's DPI, with its designed font (the
// Arabic character set except on FIX), and the values the window opens with.
TEST_F(Form1Test, OpensWithItsDesignTimeValuesAndEveryControlPlacedInTwipsAtTheWindowsDpiWithItsFont) {
    EXPECT_EQ(WindowText(form_->hwnd()), L"Tarvo Registry & USB Fixer 2.0.1");
    const int dpi = form_->Dpi();
    RECT client{};
    GetClientRect(form_->hwnd(), &client);
    EXPECT_EQ(client.right, TwipsToPixels(9555, dpi));
    EXPECT_EQ(client.bottom, TwipsToPixels(8625, dpi));
    for (const ControlDesign& design : Form1Controls()) {
        const HWND control = form_->Control(design.id);
        if (design.kind == ControlKind::ProgressBar && !control) continue;
        ASSERT_TRUE(control) << design.name;
        RECT box{};
        GetWindowRect(control, &box);
        MapWindowPoints(nullptr, form_->hwnd(), reinterpret_cast<POINT*>(&box), 2);
        EXPECT_EQ(box.left, TwipsToPixels(design.left, dpi)) << design.name;
        EXPECT_EQ(box.top, TwipsToPixels(design.top, dpi)) << design.name;
        EXPECT_EQ(box.right - box.left, TwipsToPixels(design.width, dpi)) << design.name;
        EXPECT_EQ(box.bottom - box.top, TwipsToPixels(design.height, dpi)) << design.name;
        LOGFONTW font{};
        ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font)) << design.name;
        EXPECT_EQ(font.lfCharSet, design.id == kCommand1Id ? 0 : 178) << design.name;
        EXPECT_STREQ(font.lfFaceName, design.font->face) << design.name;
        EXPECT_EQ(font.lfHeight, -tarvo::host::VbRound(design.font->points * dpi / 72.0)) << design.name;
        EXPECT_EQ(font.lfWeight, design.font->bold ? FW_BOLD : FW_NORMAL) << design.name;
    }
    for (int number = 1; number <= tarvo::repairs::kOptionCount; ++number) {
        EXPECT_EQ(WindowText(form_->Control(CheckDesign(number).id)), tarvo::repairs::OptionCaption(number)) << number;
        EXPECT_EQ(form_->CheckValue(number), number == 2 ? 1 : 0) << number;
    }
    // A few captions written out apart from the table the window is built from.
    EXPECT_EQ(WindowText(form_->Control(CheckDesign(9).id)), L"Reset and Reinstall TCP/IP ");  // trailing blank
    EXPECT_EQ(WindowText(form_->Control(CheckDesign(13).id)), L"Fix Safe Mod");
    EXPECT_FALSE(IsWindowVisible(form_->Control(kLabel4Id)));
    EXPECT_EQ(WindowText(form_->Control(kLabel4Id)), L"Working...");
    EXPECT_EQ(SendMessageW(form_->Control(kList1Id), LB_GETCOUNT, 0, 0), 0);
    SendMessageW(form_->hwnd(), WM_DEVICECHANGE, 7, 0);  // DBT_DEVNODES_CHANGED: the monitor's two lines
    EXPECT_EQ(SendMessageW(form_->Control(kList1Id), LB_GETCOUNT, 0, 0), 2);
    EXPECT_FALSE(IsWindowEnabled(form_->Control(kText1Id)));
    EXPECT_EQ(WindowText(form_->Control(kCommand1Id)), L"FIX");
    EXPECT_FALSE(WindowText(form_->Control(kText2Id)).empty());
}

TEST_F(Form1Test, Check15TogglesText1WithoutChangingItsTextAndAGrayedBoxCountsAsUnticked) {
    form_->Show(SW_SHOW);
    PumpMessages();
    form_->Text1(L"D:\\Apps");
    SendMessageW(form_->Control(CheckDesign(15).id), BM_CLICK, 0, 0);
    EXPECT_EQ(form_->CheckValue(15), 1);
    EXPECT_TRUE(IsWindowEnabled(form_->Control(kText1Id)));
    SendMessageW(form_->Control(CheckDesign(15).id), BM_CLICK, 0, 0);
    EXPECT_EQ(form_->CheckValue(15), 0);
    EXPECT_FALSE(IsWindowEnabled(form_->Control(kText1Id)));
    EXPECT_EQ(form_->Text1(), L"D:\\Apps");
    for (const int edge : {1, 18}) {  // the first and the last box answer a click too
        SendMessageW(form_->Control(CheckDesign(edge).id), BM_CLICK, 0, 0);
        EXPECT_EQ(form_->CheckValue(edge), 1) << edge;
    }

    form_->CheckValue(4, 2);
    EXPECT_FALSE(form_->IsTicked(4));
    form_->CheckValue(4, 1);
    EXPECT_TRUE(form_->IsTicked(4));
    form_->CheckValue(15, 2);
    EXPECT_FALSE(IsWindowEnabled(form_->Control(kText1Id)));
}

// A top-level window of this program that is not Form1, optionally of the dialog class or owned by Form1.
tarvo::host::UniqueWindow OtherWindow(const wchar_t* className, HWND owner = nullptr, DWORD style = WS_POPUP) {
    return tarvo::host::UniqueWindow(CreateWindowExW(0, className, L"", style, 0, 0, 10, 10, owner, nullptr,
                                                     GetModuleHandleW(nullptr), nullptr));
}

// Activation: the folder is read on the first, and again only on one from another window of the program
// that is no dialog (a missing value empties Text1); the keyboard focus starts on FIX and comes back to
// the control that had it.
TEST_F(Form1Test, ActivationReadsTheFolderOnlyFromAnotherWindowOfTheProgramThatIsNoDialogAndRestoresTheFocus) {
    tarvo::testing::WriteString(HKEY_LOCAL_MACHINE, kCurrentVersion, L"ProgramFilesDir", L"E:\\Programs");
    EXPECT_EQ(form_->Text1(), L"");  // nothing is read before the window is shown
    form_->Show(SW_SHOW);
    SetForegroundWindow(form_->hwnd());
    PumpMessages();
    EXPECT_EQ(GetFocus(), form_->Control(kCommand1Id)) << "the first control in tab order";
    const tarvo::host::UniqueWindow other = OtherWindow(L"Static");
    const tarvo::host::UniqueWindow owned = OtherWindow(L"Static", form_->hwnd());  // a form the window owns
    const tarvo::host::UniqueWindow dialog = OtherWindow(L"#32770", form_->hwnd());  // a message box is one
    ASSERT_TRUE(other && owned && dialog);
    // Activation from another application (no window of this program) is not a new activation.
    form_->Text1(L"F:\\Typed");
    SendMessageW(form_->hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(form_->Text1(), L"F:\\Typed");
    for (const HWND previous : {other.Get(), owned.Get()}) {
        for (const WPARAM how : {WPARAM{WA_ACTIVE}, WPARAM{WA_CLICKACTIVE}}) {
            form_->Text1(L"F:\\Typed");
            SendMessageW(form_->hwnd(), WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
            EXPECT_EQ(form_->Text1(), L"E:\\Programs");
        }
    }
    form_->Text1(L"F:\\Typed");
    SendMessageW(form_->hwnd(), WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(dialog.Get()));
    SendMessageW(form_->hwnd(), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(dialog.Get()));
    SendMessageW(form_->hwnd(), WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(form_->hwnd()));
    EXPECT_EQ(form_->Text1(), L"F:\\Typed");
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kCurrentVersion, L"ProgramFilesDir");
    SendMessageW(form_->hwnd(), WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(other.Get()));
    EXPECT_EQ(form_->Text1(), L"");

    const HWND check3 = form_->Control(CheckDesign(3).id);
    SetFocus(check3);
    const tarvo::host::UniqueWindow shown = OtherWindow(L"Static", nullptr, WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(shown);
    SetActiveWindow(shown.Get());
    PumpMessages();
    ASSERT_NE(GetFocus(), check3);
    SetActiveWindow(form_->hwnd());
    PumpMessages();
    EXPECT_EQ(GetFocus(), check3);
}
