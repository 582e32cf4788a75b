// The Command window driven by messages and the real cursor: what reaches the container, the focus,
// capture and cursor, the tooltip and the drop-down menu, activation and dialog codes, a loaded
// control's window, re-entry from a pausing Click handler, and the end of the control.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlTestSupport.h"
#include "controls/button/Command.h"
#include "host/UniqueHandle.h"
#include "host/WindowSubclass.h"
#include "support/WindowTexts.h"

using namespace tarvo::controls;
using tarvo::host::OleColor;
using tarvo::host::UniqueWindow;
using tarvo::host::WindowSubclass;
using tarvo::testing::DibCanvas;
using tarvo::testing::Pump;

namespace {

// Drives a Command control through posted messages and the real cursor, then checks what the
// container heard and what Windows reports: capture, focus, cursor, tooltip, menus, dialog codes
// and printed pixels. The control sits in a popup STATIC host between two ordinary buttons,
// "before" and "after", so focus moves have a neighbour on each side. Each helper posts its
// message and then calls Pump, so the control has handled it by the time the helper returns.
// Recorder turns each container event into a string in order. Its onClick hook lets a test act
// inside the Click handler, for example to re-enter the control or destroy it.
constexpr RECT kButton{40, 40, 160, 80};  // in the host's client area: 120 x 40
constexpr int kButtonId = 7;

// MAKELPARAM keeps each coordinate to 16 bits, so x = -20 is stored as 0xFFEC in the low word and
// y is left untouched in the high word.
LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// What the container heard, in order.
struct Recorder : CommandEvents {
    // One entry per event, in the order raised; Count and the tests that index from the end rely
    // on that order.
    std::vector<std::string> heard;
    // Runs after "Click" has been recorded, so the hook already sees its own click in `heard`; the
    // re-entry test counts on this to tell a nested click from the first.
    std::function<void()> onClick;
    int Count(const std::string& what) const { return static_cast<int>(std::count(heard.begin(), heard.end(), what)); }
    void Click() override {
        heard.push_back("Click");
        if (onClick) onClick();
    }
    void DblClick() override { heard.push_back("DblClick"); }
    void MouseDown(std::int16_t& b, std::int16_t& s, float& x, float& y) override { heard.push_back(Args("MouseDown", b, s, x, y)); }
    void MouseUp(std::int16_t& b, std::int16_t& s, float& x, float& y) override { heard.push_back(Args("MouseUp", b, s, x, y)); }
    // Only the key code is kept, so the space bar's key-up reads "KeyUp 32" whatever the shift
    // state.
    void KeyUp(std::int16_t& key, std::int16_t&) override { heard.push_back("KeyUp " + std::to_string(key)); }
    // Formats, for example, ("MouseDown", 1, 2, 10.9f, 12) as "MouseDown 1 2 10,12"; the
    // coordinates are truncated toward zero.
    static std::string Args(const char* name, int b, int s, float x, float y) {
        return std::string(name) + " " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(static_cast<int>(x)) +
               "," + std::to_string(static_cast<int>(y));
    }
};

class CommandWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        // The window class must be registered before the Command below creates its window.
        ASSERT_TRUE(Command::Register(instance));
        SetCursorPos(0, 0);  // away from the button: only the test moves it there
        // WS_EX_CONTROLPARENT marks the host as a container whose children dialog navigation steps
        // through.
        host_.Reset(CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"host", WS_POPUP | WS_VISIBLE | SS_NOTIFY, 100, 100, 400,
                                    200, nullptr, nullptr, instance, nullptr));
        ASSERT_TRUE(host_);
        before_ = CreateWindowExW(0, WC_BUTTONW, L"before", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 30, 20, host_.Get(),
                                  nullptr, instance, nullptr);
        // Created after before_ and before after_, so the arrow-key test can find a previous and a
        // next control.
        button_ = std::make_unique<Command>(host_.Get(), kButton, kButtonId);
        after_ = CreateWindowExW(0, WC_BUTTONW, L"after", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 200, 0, 30, 20, host_.Get(),
                                 nullptr, instance, nullptr);
        button_->InitProperties(ButtonAmbient{});
        button_->Model().Caption(L"&Go");
        // Events are attached last; tests such as the menu test expect `heard` to be empty until
        // they act.
        button_->Events(&events_);
        // Making the host foreground and active lets SetFocus and the activation checks work; Pump
        // then drains the messages from creation.
        SetForegroundWindow(host_.Get());
        SetActiveWindow(host_.Get());
        Pump();
    }
    // A test can end with the mouse still captured, as the space-bar test does; releasing it keeps
    // later tests' capture checks independent.
    void TearDown() override { ReleaseCapture(); }

    HWND Button() const { return button_->hwnd(); }
    // Moves the real cursor to a point of the button's client area and tells the button.
    void MoveTo(int x, int y) {
        // Client coordinates of the button are turned into screen coordinates, so MoveTo(-20, 10)
        // puts the cursor 20 pixels left of the button.
        POINT point{x, y};
        ClientToScreen(Button(), &point);
        SetCursorPos(point.x, point.y);
        // Posting the move makes the button handle it before MoveTo returns, while the real cursor
        // position agrees with it for code that reads or tracks the cursor.
        Post(WM_MOUSEMOVE, 0, At(x, y));
    }
    // Messages are posted, not sent, so they pass through the queue as real input does; the
    // default wParam and lParam of 0 suit messages such as WM_MOUSELEAVE.
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        PostMessageW(Button(), message, wParam, lParam);
        Pump();
    }
    void Press(int x = 10, int y = 10) { Post(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
    void Release(int x = 10, int y = 10) { Post(WM_LBUTTONUP, 0, At(x, y)); }
    void Key(UINT vk) {
        // lParam 1 is a repeat count of 1 for a fresh key-down.
        Post(WM_KEYDOWN, vk, 1);
        // 0xC0000001 sets bit 30 (key was down) and bit 31 (being released) with a repeat count of
        // 1, as a real key-up carries.
        Post(WM_KEYUP, vk, 0xC0000001);
    }
    // The button as WM_PRINTCLIENT draws it.
    std::vector<OleColor> Printed() const {
        // 120 x 40 pixels, the size of kButton; the pixels are read row by row, so row r, column c
        // is at index r * 120 + c.
        const DibCanvas canvas(kButton.right - kButton.left, kButton.bottom - kButton.top);
        SendMessageW(Button(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
        return canvas.Pixels();
    }
    // Whether the window shows the button again at once after `change`, having been painted over.
    bool RedrawnBy(const std::function<void()>& change) const {
        // Draws through a window DC outside WM_PAINT, so the sentinel overwrites what the button
        // showed without invalidating anything.
        const tarvo::host::WindowDc dc(Button());
        const tarvo::host::UniqueBrush sentinel(CreateSolidBrush(0x123456));
        const RECT all{0, 0, 120, 40};
        FillRect(dc.Get(), &all, sentinel.Get());
        // No Pump follows, so only drawing done while `change` runs, not a later WM_PAINT, can
        // replace the sentinel.
        change();
        // Pixel (0, 20) is the left edge at mid-height; it still holds the sentinel if nothing was
        // drawn there.
        return GetPixel(dc.Get(), 0, 20) != 0x123456;
    }
    HWND Tooltip() const { return button_->TooltipWindow(); }

    UniqueWindow host_;
    HWND before_ = nullptr;
    HWND after_ = nullptr;
    std::unique_ptr<Command> button_;
    Recorder events_;
};

std::wstring TooltipText(HWND tip, HWND tool) {
    wchar_t text[256] = {};
    // The tool is looked up with both hwnd and uId set to the tool window's handle; the V2 size
    // leaves out the lpReserved member.
    TOOLINFOW info{TTTOOLINFOW_V2_SIZE, 0, tool, reinterpret_cast<UINT_PTR>(tool), {}, nullptr, text, 0, nullptr};
    // wParam gives the buffer size in characters, and the text is copied into `text` through
    // lpszText.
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
    // Outside the client area the state drops to Normal although the left button is still held;
    // capture keeps the button receiving the moves.
    MoveTo(-20, 10);
    EXPECT_EQ(button_->State(), ButtonState::Normal);
    Release(-20, 10);
    // Releasing outside ends the capture that the press took.
    EXPECT_NE(GetCapture(), Button());
    Press();
    // The button loses capture while pressed, so it must reset its pressed state without waiting
    // for a release.
    SetCapture(before_);  // another window takes the mouse: the press ends, and its release is no click
    Pump();
    EXPECT_EQ(button_->State(), ButtonState::Normal);
    Release();
    EXPECT_EQ(events_.Count("Click"), 0);
}

TEST_F(CommandWindowTest, MouseEventsCarryTheShiftKeysAndOnlyTheLeftButtonTakesTheFocus) {
    BYTE keys[256] = {};
    // Each entry pairs the keys held with the expected shift argument: none 0, Shift 1, Ctrl 2,
    // Alt 4.
    const std::pair<std::vector<int>, int> modifiers[] = {{{}, 0}, {{VK_SHIFT}, 1}, {{VK_CONTROL}, 2}, {{VK_MENU}, 4}};
    for (const auto& [held, shift] : modifiers) {
        for (BYTE& k : keys) k = 0;
        for (const int vk : held) keys[vk] = 0x80;
        // SetKeyboardState sets this thread's key state, which is what the control reads for the
        // shift argument of a posted press.
        SetKeyboardState(keys);
        Press(10, 12);
        Release(10, 12);
        // Each press and release appends three entries, with MouseDown first, so the third from
        // the end is this round's MouseDown; after the first round that is index 0 of 3.
        EXPECT_EQ(events_.heard[events_.heard.size() - 3], Recorder::Args("MouseDown", 1, shift, 10, 12));
    }
    for (BYTE& k : keys) k = 0;
    SetKeyboardState(keys);
    SetFocus(before_);
    // The right button reports button 2 but leaves the focus on before_.
    Post(WM_RBUTTONDOWN, MK_RBUTTON, At(10, 10));
    Post(WM_RBUTTONUP, 0, At(10, 10));
    EXPECT_EQ(GetFocus(), before_);
    EXPECT_EQ(events_.heard.back(), Recorder::Args("MouseUp", 2, 0, 10, 10));
    Press();
    EXPECT_EQ(GetFocus(), Button());
}

TEST_F(CommandWindowTest, TheMouseIsLetGoBeforeTheClickHandlerRunsUnlessTheSpaceBarHoldsIt) {
    HWND captureInClick = nullptr;
    events_.onClick = [&] { captureInClick = GetCapture(); };
    Press();
    Release();
    EXPECT_EQ(events_.Count("Click"), 1);
    EXPECT_EQ(captureInClick, nullptr);
    // Space held down with no key-up keeps the press alive across the mouse release that follows.
    Post(WM_KEYDOWN, VK_SPACE, 1);
    Press();
    Release();
    // With the space bar still down, the mouse release does not let the capture go.
    EXPECT_EQ(GetCapture(), Button());
    Post(WM_KEYUP, VK_SPACE, 0xC0000001);
    EXPECT_NE(GetCapture(), Button());
}

TEST_F(CommandWindowTest, KeysReachTheMachineArrowsMoveTheFocusAndTheSystemKeysStillReachTheSystem) {
    // Mode 1 turns the control into a toggle, so its Value changes on a toggling click.
    button_->Model().Mode(1);
    Key(VK_RETURN);
    Key(VK_SPACE);
    EXPECT_TRUE(button_->Model().Value()) << "Enter clicks without toggling, the space bar toggles";
    // Enter's key-up is not raised as KeyUp; only the space bar's appears.
    EXPECT_EQ(events_.heard, (std::vector<std::string>{"Click", "Click", "KeyUp 32"}));
    // The right arrow moves the focus to the next control and the up arrow to the previous one.
    Post(WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(GetFocus(), after_);
    SetFocus(Button());
    Post(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(GetFocus(), before_);
    std::vector<WPARAM> systemCommands;
    WindowSubclass watch;
    watch.Install(host_.Get(), [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        // WM_SYSCOMMAND is recorded and swallowed, so SC_CLOSE does not actually close the host
        // during the test.
        if (m != WM_SYSCOMMAND) return WindowSubclass::CallPrevious(w, m, wp, lp);
        // The low four bits of a system command are used by the system, so they are masked off
        // before comparing with SC_CLOSE.
        systemCommands.push_back(wp & 0xFFF0);
        return LRESULT{0};
    });
    // 0x20000001 sets bit 29 (the context code, Alt down) with a repeat count of 1.
    Post(WM_SYSKEYDOWN, VK_F4, 0x20000001);  // Alt held
    Post(WM_KEYDOWN, VK_F4, 0x20000001);
    // Exactly one SC_CLOSE is expected from the two F4 posts.
    EXPECT_EQ(systemCommands, std::vector<WPARAM>{SC_CLOSE});
}

TEST_F(CommandWindowTest, TheTooltipIsMadeAfreshAtEachHoverWithTheCurrentLook) {
    // The comma operator chains the setters; ToolTipType 1 is expected to give the balloon style
    // checked below.
    button_->Model().ToolTip(L"first"), button_->Model().TooltipTitle(L"Title"), button_->Model().ToolTipIcon(2);
    button_->Model().ToolTipType(1), button_->Model().RightToLeft(true);
    MoveTo(10, 10);
    const HWND first = Tooltip();
    ASSERT_TRUE(first);
    EXPECT_EQ(GetWindow(first, GW_OWNER), host_.Get());  // a child cannot own: its top-level window does
    EXPECT_TRUE((GetWindowLongW(first, GWL_STYLE) & TTS_BALLOON) && (GetWindowLongW(first, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) &&
                (GetClassLongPtrW(first, GCL_STYLE) & CS_DROPSHADOW));
    EXPECT_EQ(TooltipText(first, Button()), L"first");
    // The tooltip wraps its text at 240 pixels.
    EXPECT_EQ(SendMessageW(first, TTM_GETMAXTIPWIDTH, 0, 0), 240);
    EXPECT_EQ(SendMessageW(first, TTM_GETTIPBKCOLOR, 0, 0), static_cast<LRESULT>(GetSysColor(COLOR_INFOBK))) << "0 keeps it";
    // TME_QUERY fills `tracking` with the current request; a WM_MOUSELEAVE request is expected to
    // be pending for the button.
    TRACKMOUSEEVENT tracking{sizeof tracking, TME_QUERY, nullptr, 0};
    TrackMouseEvent(&tracking);
    EXPECT_TRUE(tracking.hwndTrack == Button() && (tracking.dwFlags & TME_LEAVE)) << "a mouse leave is asked for";

    button_->Model().ToolTip(L"second"), button_->Model().TooltipBackColor(0x0000FF), button_->Model().ToolTipType(0);
    button_->Model().RightToLeft(false);
    // After the leave, the next hover must build a new tooltip window with the changed properties,
    // and the first one is gone.
    Post(WM_MOUSELEAVE);
    EXPECT_EQ(button_->State(), ButtonState::Normal);
    MoveTo(10, 10);
    const HWND second = Tooltip();
    ASSERT_TRUE(second);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(TooltipText(second, Button()), L"second");
    EXPECT_FALSE((GetWindowLongW(second, GWL_STYLE) & TTS_BALLOON) || (GetWindowLongW(second, GWL_EXSTYLE) & WS_EX_LAYOUTRTL));
    EXPECT_EQ(SendMessageW(second, TTM_GETTIPBKCOLOR, 0, 0), 0x0000FF);
    // The title, with its icon, only when there is a title: they make the bubble taller and wider.
    const auto bubble = [&](const wchar_t* title, std::int32_t icon) {
        button_->Model().TooltipTitle(title), button_->Model().ToolTipIcon(icon);
        Post(WM_MOUSELEAVE);
        MoveTo(10, 10);
        TOOLINFOW tool{TTTOOLINFOW_V2_SIZE, 0, Button(), reinterpret_cast<UINT_PTR>(Button()), {}, nullptr, nullptr, 0, nullptr};
        // TTM_GETBUBBLESIZE returns the width in the low word and the height in the high word.
        return static_cast<DWORD>(SendMessageW(Tooltip(), TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&tool)));
    };
    const DWORD plain = bubble(L"", 0);
    const DWORD titled = bubble(L"Title", 0);
    EXPECT_GT(HIWORD(titled), HIWORD(plain));
    EXPECT_GT(LOWORD(bubble(L"Title", 3)), LOWORD(titled));
    // An icon with no title leaves the bubble the same size as a plain one.
    EXPECT_EQ(bubble(L"", 3), plain);
    EnableWindow(Button(), FALSE);
    // IsWindow is false both for a destroyed handle and for a null one.
    EXPECT_FALSE(IsWindow(Tooltip())) << "a disabled button shows no tooltip";
    EnableWindow(Button(), TRUE);
    // The cursor is moved within the button, and then a leave and a return make a fresh hover so a
    // new tooltip appears.
    MoveTo(12, 10);
    Post(WM_MOUSELEAVE);
    MoveTo(10, 10);
    const HWND third = Tooltip();
    DestroyWindow(Button());
    EXPECT_FALSE(IsWindow(third)) << "nor one that has gone";
}

namespace {

int menuDisplays = 0;
// menuKeys[0] == 0 selects dismissal; otherwise both keys are posted as key-downs.
UINT menuKeys[2] = {};  // posted to the menu's owner when the timer fires; none: the menu is closed
// Runs as a thread timer from inside the menu's modal loop, which dispatches it while the menu is
// showing.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    // Killing the timer at once makes each SetTimer a one-shot.
    KillTimer(nullptr, timer);
    if (!menuKeys[0]) return void(EndMenu());
    // During menu tracking the keys are posted to the focus window; Down then Return picks the
    // first item.
    for (const UINT key : menuKeys) PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
}

}  // namespace

TEST_F(CommandWindowTest, AButtonWithAMenuRaisesNoMouseEventsAndTheClickThatClosesTheMenuDoesNotReopenIt) {
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 101, L"One");
    ASSERT_TRUE(button_->Model().SetPopupMenu(menu, 0, 0, 101u));
    menuDisplays = 0;
    WindowSubclass counter;
    counter.Install(Button(), [](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_INITMENUPOPUP) ++menuDisplays;
        return WindowSubclass::CallPrevious(w, m, wp, lp);
    });
    std::vector<WPARAM> commands;
    WindowSubclass container;
    container.Install(host_.Get(), [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_COMMAND) commands.push_back(wp);
        return WindowSubclass::CallPrevious(w, m, wp, lp);
    });

    MoveTo(10, 10);
    const HWND tip = Tooltip();
    // Armed before the press, so it fires while the menu is open and closes it.
    SetTimer(nullptr, 0, 50, &CloseMenu);
    Press();  // the menu opens and is closed with the cursor over the button
    EXPECT_EQ(menuDisplays, 1);
    EXPECT_FALSE(IsWindow(tip)) << "the menu takes the tooltip's place";
    EXPECT_TRUE(button_->Input().MenuClosedOnButton());
    // MenuClosedOnButton makes the button swallow this one press and then clears, so the next
    // press opens the menu again.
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
    // The double click counts as one more display, 3 in all.
    EXPECT_EQ(menuDisplays, 3);  // once for the double click
    // With a menu set, neither mouse events nor Click reach the container.
    EXPECT_TRUE(events_.heard.empty());
    EXPECT_TRUE(commands.empty()) << "a dismissed menu sends no command";

    // Down then Return picks item 101, which reaches the container as WM_COMMAND with wParam 101,
    // the menu form with a high word of 0.
    menuKeys[0] = VK_DOWN, menuKeys[1] = VK_RETURN;
    SetTimer(nullptr, 0, 50, &CloseMenu);
    Post(WM_MOUSELEAVE);
    Press();
    // Cleared so CloseMenu goes back to dismissing.
    menuKeys[0] = 0;
    EXPECT_EQ(commands, std::vector<WPARAM>{101}) << "the chosen item reaches the container as from its own menu";

    button_->Model().UnsetPopupMenu();
    EXPECT_FALSE(button_->Input().MenuClosedOnButton());
    ASSERT_TRUE(button_->Model().SetPopupMenu(menu, 9, 0));  // no such alignment: no menu
    // With no menu shown, no timer is needed; the count stays at 4, the last display being the one
    // chosen by keys.
    Press();
    Post(WM_MOUSELEAVE);
    EXPECT_EQ(button_->State(), ButtonState::Normal);
    EXPECT_EQ(menuDisplays, 4);
    counter.Remove();
    DestroyMenu(menu);
}

TEST_F(CommandWindowTest, AClickDuringAPausingClickHandlerIsDroppedAndLeavesTheMachineSound) {
    int nested = 0;
    events_.onClick = [&] {
        // A nested Click only counts itself, so the test can see whether any re-entry got through.
        if (events_.Count("Click") > 1) return void(++nested);
        // The repair run lets messages run: the user clicks, presses space and the access key.
        MoveTo(10, 10);
        PostMessageW(Button(), WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
        PostMessageW(Button(), WM_LBUTTONUP, 0, At(10, 10));
        PostMessageW(Button(), WM_KEYDOWN, VK_SPACE, 1);
        PostMessageW(Button(), WM_KEYUP, VK_SPACE, 0xC0000001);
        // The posted BM_CLICK is queued after the real input and is expected to be dropped as
        // well.
        PostMessageW(Button(), BM_CLICK, 0, 0);
        Pump();
    };
    // Sent, not posted, so the whole handler, including its Pump, runs before this call returns.
    SendMessageW(Button(), BM_CLICK, 0, 0);
    EXPECT_EQ(events_.Count("Click"), 1);
    EXPECT_EQ(nested, 0);
    // Nothing from the dropped input is left over: no space or left button held and no Down state.
    EXPECT_FALSE(button_->Input().SpaceDown() || button_->Input().LeftButtonDown() || button_->State() == ButtonState::Down);
    // A fresh space press clicks normally, which shows the control still works after the re-entry.
    Key(VK_SPACE);
    EXPECT_EQ(events_.Count("Click"), 2);
}

TEST_F(CommandWindowTest, AControlEndedByItsClickHandlerOrByItsParentDoesNothingMore) {
    // Destroys the control from inside its own Click handler.
    events_.onClick = [&] { button_.reset(); };
    MoveTo(10, 10);
    Press();
    Release();  // Click ends the control; its MouseUp is not raised any more
    EXPECT_FALSE(button_);
    EXPECT_EQ(events_.heard.back(), "Click");
    // The parent's activation messages reach no subclass of the ended control.
    SendMessageW(host_.Get(), WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(host_.Get(), WM_ACTIVATE, WA_ACTIVE, 0);
    // The parent may also go first: the window goes with it and nothing is asked of it after that.
    Command other(host_.Get(), kButton, kButtonId + 1);
    const HWND window = other.hwnd();
    // Destroying the host destroys the child window, and the control then reports no window.
    host_.Reset();
    EXPECT_FALSE(IsWindow(window) || other.hwnd());
    // A property change on a control whose window is gone must still be accepted.
    other.Model().ButtonStyle(3);
}

TEST_F(CommandWindowTest, DisablingTheWindowIsTheEnabledPropertyAndEndsAPressWithoutAClick) {
    MoveTo(10, 10);
    Press();
    // Disabling the window ends the press, drops the capture and clears the Enabled property.
    EnableWindow(Button(), FALSE);
    EXPECT_FALSE(button_->Model().Enabled());
    EXPECT_EQ(button_->State(), ButtonState::Normal);
    EXPECT_NE(GetCapture(), Button());
    Release();
    Key(VK_SPACE);  // posted input to a disabled button does nothing
    // 'g' is the access key of "&Go".
    Post(WM_CHAR, 'g');
    Post(WM_LBUTTONDBLCLK, MK_LBUTTON, At(10, 10));
    EnableWindow(Button(), TRUE);
    EXPECT_TRUE(button_->Model().Enabled());
    Release();
    // No Click, KeyUp or DblClick appears; the only entries are the first press's MouseDown and
    // one MouseUp.
    EXPECT_EQ(events_.heard, (std::vector<std::string>{Recorder::Args("MouseDown", 1, 0, 10, 10), Recorder::Args("MouseUp", 1, 0, 10, 10)}));
    // The link works both ways: the property also disables the window.
    button_->Model().Enabled(false);
    EXPECT_FALSE(IsWindowEnabled(Button()));
}

TEST_F(CommandWindowTest, AnOptionButtonClearsTheOtherOptionButtonsOfItsContainerOnly) {
    Command second(host_.Get(), RECT{40, 100, 160, 140}, kButtonId + 1);
    second.InitProperties(ButtonAmbient{});
    Command toggle(host_.Get(), RECT{240, 40, 360, 80}, kButtonId + 3);
    toggle.InitProperties(ButtonAmbient{});
    toggle.Model().Mode(1), toggle.Model().Value(true);
    UniqueWindow elsewhere(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 200, 100, 150, 80, host_.Get(), nullptr,
                                           GetModuleHandleW(nullptr), nullptr));
    // Created in another parent, so it lies outside button_'s group of option buttons.
    Command third(elsewhere.Get(), RECT{0, 0, 100, 40}, kButtonId + 2);
    third.InitProperties(ButtonAmbient{});
    for (Command* option : {button_.get(), &second, &third}) {
        // Mode 2 makes the control an option button.
        option->Model().Mode(2);
        option->Model().Value(true);  // from code: the others keep theirs
    }
    EXPECT_TRUE(button_->Model().Value());
    // The key goes to button_, which stays set while it clears only the option buttons that share
    // its parent.
    Key(VK_SPACE);
    // The other option button of the container is cleared; another container's and a toggle button are not.
    EXPECT_EQ(std::vector({button_->Model().Value(), second.Model().Value(), third.Model().Value(), toggle.Model().Value()}),
              std::vector({true, false, true, true}));
}

TEST_F(CommandWindowTest, ThePointerOverTheButton) {
    const auto shown = [&] {
        // HTCLIENT with WM_MOUSEMOVE is what the system sends over the client area; the control
        // sets the cursor, and GetCursor reads it back.
        SendMessageW(Button(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Button()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    ButtonModel& model = button_->Model();
    model.HandPointer(true);
    EXPECT_EQ(shown(), LoadCursorW(nullptr, IDC_HAND));
    EXPECT_TRUE(model.HandPointer()) << "the hand could be loaded";
    model.HandPointer(false), model.MousePointer(11);
    // The test expects MousePointer 11 to show the system wait cursor.
    EXPECT_EQ(shown(), LoadCursorW(nullptr, IDC_WAIT));
    for (const std::int16_t classArrow : {0, 99}) {  // 99 without an icon
        model.MousePointer(classArrow);
        EXPECT_EQ(shown(), LoadCursorW(nullptr, IDC_ARROW)) << classArrow;
    }
    // The cursor is built from this 8 x 8 picture.
    model.MouseIcon(tarvo::testing::SolidPicture(8, 8, 0xFF00FF00));
    const HCURSOR custom = shown();
    ICONINFO info{};
    BITMAP image{};
    ASSERT_TRUE(custom && GetIconInfo(custom, &info));
    GetObjectW(info.hbmColor, sizeof image, &image);
    // GetIconInfo hands back copies of the mask and colour bitmaps that the caller must delete.
    DeleteObject(info.hbmMask), DeleteObject(info.hbmColor);
    EXPECT_TRUE(image.bmWidth == 8 && info.xHotspot == 0 && info.yHotspot == 0) << "the picture, its hot spot at the top left";
    // The second query returns the same handle, so the cursor is cached rather than rebuilt.
    EXPECT_EQ(shown(), custom) << "made once for the picture";
}

TEST_F(CommandWindowTest, TheLookFollowsTheFocusTheDefaultButtonAndTheParentsActivation) {
    button_->Model().ButtonStyle(3);  // Glass: the frame 0x707070, or 0xA77532 and 0xFBD848 inside it
    button_->Model().Caption(L"");
    const auto frames = [&] {
        const std::vector<OleColor> pixels = Printed();
        // Index 20 * 120 is row 20, column 0 of the 120-pixel rows: the left edge at mid-height
        // and the pixel just inside it.
        return std::make_pair(pixels[20 * 120], pixels[20 * 120 + 1]);
    };
    const auto plain = std::make_pair(OleColor{0x707070}, OleColor{0xFFFFFF});
    const auto framed = std::make_pair(OleColor{0xA77532}, OleColor{0xFBD848});
    EXPECT_EQ(frames(), plain);
    SetFocus(Button());
    EXPECT_EQ(frames(), framed);
    SetFocus(before_);
    // A default push button keeps the frame even without the focus; FALSE asks for no redraw, but
    // Printed draws afresh anyway.
    SendMessageW(Button(), BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    EXPECT_EQ(frames(), framed);
    // An inactive parent removes the frame, and reactivating it restores the frame.
    SendMessageW(host_.Get(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(frames(), plain);
    SendMessageW(host_.Get(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(frames(), framed);
    // An MDI child hears of its activation from WM_NCACTIVATE alone.
    SetWindowLongPtrW(host_.Get(), GWL_EXSTYLE, GetWindowLongPtrW(host_.Get(), GWL_EXSTYLE) | WS_EX_MDICHILD);
    SendMessageW(host_.Get(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(frames(), framed);
    SendMessageW(host_.Get(), WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(frames(), plain);
    SendMessageW(host_.Get(), WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(frames(), framed);
    SendMessageW(Button(), BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
    EXPECT_EQ(frames(), plain);
}

TEST_F(CommandWindowTest, ChangesAreDrawnAtOnce) {
    EXPECT_TRUE(RedrawnBy([&] { SendMessageW(Button(), WM_SYSCOLORCHANGE, 0, 0); }));
    EXPECT_TRUE(RedrawnBy([&] { SendMessageW(Button(), WM_THEMECHANGED, 0, 0); }));
    EXPECT_TRUE(RedrawnBy([&] { SendMessageW(Button(), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE); }));
    // Clearing the default style with no redraw requested leaves the sentinel in place.
    EXPECT_FALSE(RedrawnBy([&] { SendMessageW(Button(), BM_SETSTYLE, BS_PUSHBUTTON, FALSE); }));
    EXPECT_TRUE(RedrawnBy([&] { button_->Model().ToolTip(L"x"); }));
    EXPECT_EQ(button_->Model().ButtonStyle(), 13) << "a visual style is active: the themed look stays";
}

TEST_F(CommandWindowTest, DialogCodesTheWindowTextAndTheFont) {
    const LRESULT base = DLGC_BUTTON | DLGC_WANTARROWS;
    // lParam points to the pending MSG, or is 0 when message is 0.
    const auto code = [&](UINT message, WPARAM key) {  // message 0: none pending
        const MSG pending{Button(), message, key, 0, 0, {}};
        return SendMessageW(Button(), WM_GETDLGCODE, 0, message ? reinterpret_cast<LPARAM>(&pending) : 0);
    };
    EXPECT_EQ(code(0, 0), base | DLGC_UNDEFPUSHBUTTON);
    // Only a pending Enter key-down adds DLGC_WANTMESSAGE, so the dialog hands Enter to the
    // button; space and a WM_CHAR Enter do not.
    EXPECT_EQ(code(WM_KEYDOWN, VK_RETURN), base | DLGC_UNDEFPUSHBUTTON | DLGC_WANTMESSAGE);
    EXPECT_EQ(code(WM_KEYDOWN, VK_SPACE), base | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(code(WM_CHAR, VK_RETURN), base | DLGC_UNDEFPUSHBUTTON);
    SendMessageW(Button(), BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    EXPECT_EQ(code(0, 0), base | DLGC_DEFPUSHBUTTON);

    SetWindowTextW(Button(), L"&Stop");
    EXPECT_EQ(button_->Model().Caption(), L"&Stop");
    // The access key is reported in lower case: "&Stop" gives 's'.
    EXPECT_EQ(button_->Model().AccessKey(), L's');
    button_->Model().Caption(L"Go &on");
    EXPECT_EQ(tarvo::testing::WindowText(Button()), L"Go &on");

    const tarvo::host::UniqueFont arial(CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
    SendMessageW(Button(), WM_SETFONT, reinterpret_cast<WPARAM>(arial.Get()), FALSE);
    // A null font is ignored, so the bold Arial set just before remains.
    SendMessageW(Button(), WM_SETFONT, 0, FALSE);  // no font: nothing changes
    EXPECT_TRUE(button_->Model().Font()->Description().name == L"Arial" && button_->Model().Font()->Description().weight == FW_BOLD);
    // WM_GETFONT returns the handle held by the model's font.
    EXPECT_EQ(SendMessageW(Button(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(button_->Model().Font()->Handle()));
}

TEST_F(CommandWindowTest, ALoadedControlTakesItsSizeStateAndTextFromItsProperties) {
    const auto size = [](HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        return std::make_pair(client.right, client.bottom);
    };
    EXPECT_EQ(size(Button()), std::make_pair(120L, 40L)) << "as placed";
    tarvo::host::PropertyBag bag;
    bag.WriteProperty(L"Enabled", tarvo::host::Variant(std::int16_t{0}));
    bag.WriteProperty(L"Caption", tarvo::host::Variant(L"&Halt"));
    Command narrow(host_.Get(), RECT{200, 100, 205, 140}, kButtonId + 1);
    // The bag's Enabled 0 disables the window and its Caption becomes the window text.
    narrow.ReadProperties(bag, ButtonAmbient{});
    // 1440 twips per inch; at 96 DPI, 220 * 96 / 1440 = 14.67, which rounds to 15 pixels.
    const LONG minimum = static_cast<LONG>(220.0 * tarvo::host::ScreenDpi() / 1440.0 + 0.5);  // 220 twips
    // The width of 5 is raised to the minimum while the height of 40 is kept.
    EXPECT_EQ(size(narrow.hwnd()), std::make_pair(minimum, 40L));
    EXPECT_FALSE(IsWindowEnabled(narrow.hwnd()));
    EXPECT_EQ(tarvo::testing::WindowText(narrow.hwnd()), L"&Halt");
    Command low(host_.Get(), RECT{200, 150, 300, 152}, kButtonId + 2);
    low.InitProperties(ButtonAmbient{});
    // The same minimum applies to the height: 2 becomes 15 at 96 DPI.
    EXPECT_EQ(size(low.hwnd()), std::make_pair(100L, minimum));
    const tarvo::host::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    low.Model().ButtonStyle(3);
    EXPECT_EQ(GetWindowRgn(low.hwnd(), region.Get()), COMPLEXREGION) << "the rounded region of Glass";
    // The top-left corner lies outside the rounded region.
    EXPECT_FALSE(PtInRegion(region.Get(), 0, 0));
}
