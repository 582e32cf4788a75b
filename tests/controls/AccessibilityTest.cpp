// What a screen reader gets from the two owner-drawn controls through AccessibleObjectFromWindow.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <memory>
#include <string>

#include "controls/ControlTestSupport.h"
#include "controls/button/Command.h"
#include "controls/progress/XP_ProgressBar.h"
#include "host/UniqueHandle.h"

using namespace tarvo::controls;
using Microsoft::WRL::ComPtr;

namespace {

VARIANT Self() {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

std::wstring Text(IAccessible& object, HRESULT (STDMETHODCALLTYPE IAccessible::*member)(VARIANT, BSTR*)) {
    BSTR text = nullptr;
    const HRESULT result = (object.*member)(Self(), &text);
    std::wstring value = SUCCEEDED(result) && text ? std::wstring(text, SysStringLen(text)) : L"<failed>";
    SysFreeString(text);
    return value;
}

long Number(IAccessible& object, HRESULT (STDMETHODCALLTYPE IAccessible::*member)(VARIANT, VARIANT*)) {
    VARIANT result{};
    return SUCCEEDED((object.*member)(Self(), &result)) && result.vt == VT_I4 ? result.lVal : -1;
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_TRUE(Command::Register(GetModuleHandleW(nullptr)));
        ASSERT_TRUE(XP_ProgressBar::Register(GetModuleHandleW(nullptr)));
        host_.Reset(CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(host_);
    }
    void TearDown() override { CoUninitialize(); }

    static ComPtr<IAccessible> ObjectOf(HWND window) {
        ComPtr<IAccessible> object;
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(object.GetAddressOf()));
        return object;
    }

    tarvo::host::UniqueWindow host_;
};

}  // namespace

TEST_F(AccessibilityTest, TheCommandButtonIsAPushButtonNamedByItsCaptionWithAClickAsDefaultAction) {
    auto button = std::make_unique<Command>(host_.Get(), RECT{10, 10, 110, 40}, 1);
    button->InitProperties(ButtonAmbient{});
    button->Model().Caption(L"A&&B&C&&");
    struct Counter : CommandEvents {
        int clicks = 0;
        void Click() override { ++clicks; }
    } counter;
    button->Events(&counter);

    const ComPtr<IAccessible> object = ObjectOf(button->hwnd());
    ASSERT_TRUE(object);
    EXPECT_EQ(Text(*object.Get(), &IAccessible::get_accName), L"A&BC&");
    EXPECT_EQ(Number(*object.Get(), &IAccessible::get_accRole), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(Text(*object.Get(), &IAccessible::get_accKeyboardShortcut), L"Alt+C");
    EXPECT_EQ(Text(*object.Get(), &IAccessible::get_accDefaultAction), L"Press");
    const long state = Number(*object.Get(), &IAccessible::get_accState);
    EXPECT_TRUE(state & STATE_SYSTEM_FOCUSABLE);
    EXPECT_FALSE(state & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_PRESSED | STATE_SYSTEM_FOCUSED));
    SendMessageW(button->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(Number(*object.Get(), &IAccessible::get_accState) & STATE_SYSTEM_PRESSED);
    SendMessageW(button->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(-5, 5));

    EXPECT_EQ(object->accDoDefaultAction(Self()), S_OK);
    tarvo::testing::Pump();
    EXPECT_EQ(counter.clicks, 1);

    // A toggle button that is set, disabled and focused.
    button->Model().Mode(1);
    button->Model().Value(true);
    SetFocus(button->hwnd());
    ASSERT_EQ(GetFocus(), button->hwnd());
    EXPECT_TRUE(Number(*object.Get(), &IAccessible::get_accState) & STATE_SYSTEM_FOCUSED);
    button->Model().Enabled(false);
    EXPECT_EQ(Number(*object.Get(), &IAccessible::get_accRole), ROLE_SYSTEM_CHECKBUTTON);
    const long toggled = Number(*object.Get(), &IAccessible::get_accState);
    EXPECT_TRUE((toggled & STATE_SYSTEM_CHECKED) && (toggled & STATE_SYSTEM_UNAVAILABLE));
    EXPECT_NE(object->accDoDefaultAction(Self()), S_OK);
    button->Model().Mode(2);
    EXPECT_EQ(Number(*object.Get(), &IAccessible::get_accRole), ROLE_SYSTEM_RADIOBUTTON);

    // A reader that keeps the object after the control has gone gets an error, not a crash.
    button.reset();
    BSTR text = nullptr;
    EXPECT_EQ(object->get_accName(Self(), &text), RPC_E_DISCONNECTED);
}

TEST_F(AccessibilityTest, TheProgressBarIsAProgressBarValuedByItsCaption) {
    XP_ProgressBar bar(host_.Get(), RECT{10, 50, 310, 70}, 2);
    bar.ShowText(L"100 %");
    const ComPtr<IAccessible> object = ObjectOf(bar.Window());
    ASSERT_TRUE(object);
    EXPECT_EQ(Number(*object.Get(), &IAccessible::get_accRole), ROLE_SYSTEM_PROGRESSBAR);
    EXPECT_EQ(Text(*object.Get(), &IAccessible::get_accValue), L"100 %");
    EXPECT_TRUE(Number(*object.Get(), &IAccessible::get_accState) & STATE_SYSTEM_READONLY);
    bar.Scrolling(2);
    EXPECT_EQ(Text(*object.Get(), &IAccessible::get_accValue), L"Searching..");
}
