// RAII subclassing: order against the window's own procedure, removal by either side.
#include <gtest/gtest.h>

#include <memory>

#include "host/WindowSubclass.h"

using tarvo::host::WindowSubclass;

namespace {

HWND MakeStatic() { return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr); }

constexpr UINT kProbe = WM_APP + 7;

}  // namespace

// Two objects on one window (the form's button and its system menu) show in the window's own tests.
TEST(WindowSubclass, SeesMessagesFirstUntilRemovedOrTheWindowEnds) {
    const HWND window = MakeStatic();
    ASSERT_NE(window, nullptr);
    int seen = 0;
    WindowSubclass subclass;
    const auto install = [&] {
        return subclass.Install(window, [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m != kProbe) return WindowSubclass::CallPrevious(w, m, wp, lp);
            ++seen;
            return WindowSubclass::CallPrevious(w, m, wp, lp) + 5;
        });
    };
    ASSERT_TRUE(install());
    EXPECT_EQ(SendMessageW(window, kProbe, 0, 0), 5) << "the procedure's own answer";
    subclass.Remove();
    SendMessageW(window, kProbe, 0, 0);
    EXPECT_EQ(seen, 1) << "a removed procedure hears nothing";
    ASSERT_TRUE(install());
    DestroyWindow(window);
    EXPECT_FALSE(subclass.Installed()) << "the window's end removes the subclass";
}

TEST(WindowSubclass, AProcedureMayEndItsOwnSubclass) {
    const HWND window = MakeStatic();
    ASSERT_NE(window, nullptr);
    auto subclass = std::make_unique<WindowSubclass>();
    int calls = 0;
    ASSERT_TRUE(subclass->Install(window, [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == kProbe) {
            ++calls;
            subclass.reset();
        }
        return WindowSubclass::CallPrevious(w, m, wp, lp);
    }));
    SendMessageW(window, kProbe, 0, 0);
    SendMessageW(window, kProbe, 0, 0);
    EXPECT_EQ(calls, 1);
    DestroyWindow(window);
}
