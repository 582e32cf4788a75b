// The Command window driven by posted messages and the real cursor: clicks, keys, focus moves, the
// tooltip, the drop-down menu, re-entry from a pausing Click handler, and the end of the control.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "controls/ControlTestSupport.h"
#include "controls/button/Command.h"
#include "host/UniqueHandle.h"
#include "host/WindowSubclass.h"

using namespace tarvo::controls;
using tarvo::host::UniqueWindow;
using tarvo::testing::Pump;

namespace {

constexpr RECT kButton{40, 40, 160, 80};  // in the host's client area
constexpr int kButtonId = 7;

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

struct Recorder : CommandEvents {
    int clicks = 0, mouseDowns = 0, mouseUps = 0, dblClicks = 0, keyUps = 0;
    std::function<void()> onClick;
    void Click() override {
        ++clicks;
        if (onClick) onClick();
    }
    void DblClick() override { ++dblClicks; }
    void MouseDown(std::int16_t&, std::int16_t&, float&, float&) override { ++mouseDowns; }
    void MouseUp(std::int16_t&, std::int16_t&, float&, float&) override { ++mouseUps; }
    void KeyUp(std::int16_t&, std::int16_t&) override { ++keyUps; }
};

class CommandWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        ASSERT_TRUE(Command::Register(instance));
        SetCursorPos(0, 0);  // away from the button: only the test moves it there
        host_.Reset(CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"host", WS_POPUP | WS_VISIBLE | SS_NOTIFY, 100, 100, 400,
                                    200, nullptr, nullptr, instance, nullptr));
        ASSERT_TRUE(host_);
        before_ = CreateWindowExW(0, WC_BUTTONW, L"before", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 30, 20, host_.Get(),
                                  nullptr, instance, nullptr);
        button_ = std::make_unique<Command>(host_.Get(), kButton, kButtonId);
        after_ = CreateWindowExW(0, WC_BUTTONW, L"after", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 200, 0, 30, 20, host_.Get(),
                                 nullptr, instance, nullptr);
        ButtonAmbient ambient;
        button_->InitProperties(ambient);
        button_->Model().Caption(L"&Go");
        button_->Events(&events_);
        SetForegroundWindow(host_.Get());
        SetActiveWindow(host_.Get());
        Pump();
    }
    void TearDown() override { ReleaseCapture(); }

    HWND Button() const { return button_->hwnd(); }
    // Moves the real cursor to a point of the button's client area and tells the button.
    void MoveTo(int x, int y) {
        POINT point{x, y};
        ClientToScreen(Button(), &point);
        SetCursorPos(point.x, point.y);
        Post(WM_MOUSEMOVE, 0, At(x, y));
    }
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        PostMessageW(Button(), message, wParam, lParam);
        Pump();
    }
    void Press(int x = 10, int y = 10) { Post(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
    void Release(int x = 10, int y = 10) { Post(WM_LBUTTONUP, 0, At(x, y)); }
    void Key(UINT vk) {
        Post(WM_KEYDOWN, vk, 1);
        Post(WM_KEYUP, vk, 0xC0000001);
    }

    UniqueWindow host_;
    HWND before_ = nullptr;
    HWND after_ = nullptr;
    std::unique_ptr<Command> button_;
    Recorder events_;
};

std::wstring TooltipText(HWND tip, HWND tool) {
    wchar_t text[256] = {};
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
    return text;
}

}  // namespace

TEST_F(CommandWindowTest, PressLeaveReturnAndReleaseOutsideRaisesNoClick) {
    MoveTo(10, 10);
    EXPECT_EQ(button_->State(), ButtonState::Hot);
    Press();
    EXPECT_EQ(button_->State(), ButtonState::Down);
    EXPECT_EQ(GetCapture(), Button());
    MoveTo(-20, 10);
    EXPECT_EQ(button_->State(), ButtonState::Normal);
    MoveTo(10, 10);
    EXPECT_EQ(button_->State(), ButtonState::Down);
    MoveTo(-20, 10);
    Release(-20, 10);
    EXPECT_EQ(events_.clicks, 0);
    EXPECT_EQ(events_.mouseUps, 1);
    EXPECT_NE(GetCapture(), Button());
}

TEST_F(CommandWindowTest, EnterClicksATogglesWithoutTogglingItAndSpaceTogglesIt) {
    button_->Model().Mode(1);
    Key(VK_RETURN);
    EXPECT_EQ(events_.clicks, 1);
    EXPECT_FALSE(button_->Model().Value());
    Key(VK_SPACE);
    EXPECT_EQ(events_.clicks, 2);
    EXPECT_TRUE(button_->Model().Value());
    EXPECT_EQ(events_.keyUps, 1);  // the space bar's; Enter raises none
}

TEST_F(CommandWindowTest, AnotherKeyCancelsAHeldSpace) {
    Post(WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ(button_->State(), ButtonState::Down);
    EXPECT_EQ(GetCapture(), Button());
    Key('X');
    Post(WM_KEYUP, VK_SPACE, 0xC0000001);
    EXPECT_EQ(events_.clicks, 0);
    EXPECT_NE(button_->State(), ButtonState::Down);
    EXPECT_EQ(events_.keyUps, 1);
}

TEST_F(CommandWindowTest, ArrowKeysMoveTheFocusToThePreviousAndNextControl) {
    SetFocus(Button());
    Post(WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(GetFocus(), after_);
    SetFocus(Button());
    Post(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(GetFocus(), before_);
}

TEST_F(CommandWindowTest, TheTooltipIsMadeAfreshAtEachHoverWithTheCurrentText) {
    button_->Model().ToolTip(L"first");
    button_->Model().TooltipTitle(L"Title");
    button_->Model().ToolTipType(1);
    MoveTo(10, 10);
    const HWND first = button_->TooltipWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(GetWindow(first, GW_OWNER), host_.Get());  // a child cannot own: its top-level window does
    EXPECT_TRUE(GetWindowLongW(first, GWL_STYLE) & TTS_BALLOON);
    EXPECT_EQ(TooltipText(first, Button()), L"first");

    button_->Model().ToolTip(L"second");
    MoveTo(20, 10);
    EXPECT_EQ(button_->TooltipWindow(), first);  // still the same hover
    Post(WM_MOUSELEAVE);
    EXPECT_EQ(button_->State(), ButtonState::Normal);
    MoveTo(10, 10);
    const HWND second = button_->TooltipWindow();
    ASSERT_TRUE(second);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(TooltipText(second, Button()), L"second");
}

namespace {

int menuDisplays = 0;
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EndMenu();
}

}  // namespace

TEST_F(CommandWindowTest, AButtonWithAMenuRaisesNoMouseEventsAndTheClickThatClosesTheMenuDoesNotReopenIt) {
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 101, L"One");
    ASSERT_TRUE(button_->Model().SetPopupMenu(menu, 0, 0, 101u));
    menuDisplays = 0;
    tarvo::host::WindowSubclass counter;
    counter.Install(Button(), [](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_INITMENUPOPUP) ++menuDisplays;
        return tarvo::host::WindowSubclass::CallPrevious(w, m, wp, lp);
    });

    MoveTo(10, 10);
    SetTimer(nullptr, 0, 50, &CloseMenu);
    Press();  // the menu opens and is closed with the cursor over the button
    EXPECT_EQ(menuDisplays, 1);
    EXPECT_TRUE(button_->Input().MenuClosedOnButton());
    Press();  // the click that closed it reaches the button: no second display
    Release();
    EXPECT_EQ(menuDisplays, 1);
    SetTimer(nullptr, 0, 50, &CloseMenu);
    Press();  // a new click opens it again
    Release();
    EXPECT_EQ(menuDisplays, 2);
    SetTimer(nullptr, 0, 50, &CloseMenu);
    Post(WM_LBUTTONDBLCLK, MK_LBUTTON, At(10, 10));
    Release();
    EXPECT_EQ(menuDisplays, 3);  // once for the double click
    EXPECT_EQ(events_.clicks + events_.mouseDowns + events_.mouseUps + events_.dblClicks, 0);
    counter.Remove();
    DestroyMenu(menu);
}

TEST_F(CommandWindowTest, AClickDuringAPausingClickHandlerIsDroppedAndLeavesTheMachineSound) {
    int nested = 0;
    events_.onClick = [&] {
        if (events_.clicks > 1) ++nested;
        if (events_.clicks > 1) return;
        // The repair run lets messages run: the user clicks, presses space and the access key.
        MoveTo(10, 10);
        PostMessageW(Button(), WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
        PostMessageW(Button(), WM_LBUTTONUP, 0, At(10, 10));
        PostMessageW(Button(), WM_KEYDOWN, VK_SPACE, 1);
        PostMessageW(Button(), WM_KEYUP, VK_SPACE, 0xC0000001);
        PostMessageW(Button(), BM_CLICK, 0, 0);
        Pump();
    };
    SendMessageW(Button(), BM_CLICK, 0, 0);
    EXPECT_EQ(events_.clicks, 1);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(button_->Input().SpaceDown());
    EXPECT_FALSE(button_->Input().LeftButtonDown());
    EXPECT_NE(button_->State(), ButtonState::Down);
    // Once the handler has returned, clicks count again.
    Key(VK_SPACE);
    EXPECT_EQ(events_.clicks, 2);
}

TEST_F(CommandWindowTest, AControlEndedByItsClickHandlerDoesNothingMore) {
    events_.onClick = [&] { button_.reset(); };
    MoveTo(10, 10);
    Press();
    Release();  // Click ends the control; its MouseUp is not raised any more
    EXPECT_FALSE(button_);
    EXPECT_EQ(events_.clicks, 1);
    EXPECT_EQ(events_.mouseUps, 0);
    // The parent's activation messages reach no subclass of the ended control.
    SendMessageW(host_.Get(), WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(host_.Get(), WM_ACTIVATE, WA_ACTIVE, 0);
}

TEST_F(CommandWindowTest, TheParentMayGoFirstAndMessagesAfterThatDoNothing) {
    const HWND button = Button();
    host_.Reset();  // destroys the button window with it
    EXPECT_FALSE(IsWindow(button));
    EXPECT_FALSE(button_->hwnd());
    button_.reset();  // removes nothing twice
}

TEST_F(CommandWindowTest, DisablingTheWindowIsTheEnabledPropertyAndEndsAPressWithoutAClick) {
    MoveTo(10, 10);
    Press();
    EnableWindow(Button(), FALSE);
    EXPECT_FALSE(button_->Model().Enabled());
    EXPECT_EQ(button_->State(), ButtonState::Normal);
    EXPECT_NE(GetCapture(), Button());
    Release();
    Key(VK_SPACE);  // posted input to a disabled button does nothing
    EnableWindow(Button(), TRUE);
    Release();
    EXPECT_EQ(events_.clicks, 0);
    EnableWindow(Button(), FALSE);
    button_->Model().Enabled(true);
    EXPECT_TRUE(IsWindowEnabled(Button()));
}

TEST_F(CommandWindowTest, AnOptionButtonClearsTheOtherOptionButtonsOfItsContainerOnly) {
    Command second(host_.Get(), RECT{40, 100, 160, 140}, kButtonId + 1);
    second.InitProperties(ButtonAmbient{});
    Command toggle(host_.Get(), RECT{240, 40, 360, 80}, kButtonId + 3);
    toggle.InitProperties(ButtonAmbient{});
    toggle.Model().Mode(1);
    toggle.Model().Value(true);
    UniqueWindow elsewhere(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 200, 100, 150, 80, host_.Get(), nullptr,
                                           GetModuleHandleW(nullptr), nullptr));
    Command third(elsewhere.Get(), RECT{0, 0, 100, 40}, kButtonId + 2);
    third.InitProperties(ButtonAmbient{});
    for (Command* option : {button_.get(), &second, &third}) {
        option->Model().Mode(2);
        option->Model().Value(true);  // from code: the others keep theirs
    }
    EXPECT_TRUE(button_->Model().Value());
    Key(VK_SPACE);
    EXPECT_TRUE(button_->Model().Value());
    EXPECT_FALSE(second.Model().Value());
    EXPECT_TRUE(third.Model().Value());  // another container's
    EXPECT_TRUE(toggle.Model().Value());  // not an option button
}

TEST_F(CommandWindowTest, ThePointerIsTheHandWhileHandPointerIsTrue) {
    const auto cursorOverButton = [&] {
        SendMessageW(Button(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Button()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    button_->Model().HandPointer(true);
    EXPECT_EQ(cursorOverButton(), LoadCursorW(nullptr, IDC_HAND));
    button_->Model().HandPointer(false);
    button_->Model().MousePointer(11);
    EXPECT_EQ(cursorOverButton(), LoadCursorW(nullptr, IDC_WAIT));
}
