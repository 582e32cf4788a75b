// RAII subclassing: order against the window's own procedure, removal by either side.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/WindowSubclass.h"

using tarvo::host::WindowSubclass;

namespace {

HWND MakeStatic() { return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr); }

constexpr UINT kProbe = WM_APP + 7;

}  // namespace

TEST(WindowSubclass, SeesMessagesFirstAndPassesThemOn) {
    const HWND window = MakeStatic();
    ASSERT_NE(window, nullptr);
    std::vector<int> seen;
    WindowSubclass outer;
    WindowSubclass inner;
    ASSERT_TRUE(inner.Install(window, [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == kProbe) seen.push_back(1);
        return WindowSubclass::CallPrevious(w, m, wp, lp);
    }));
    ASSERT_TRUE(outer.Install(window, [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == kProbe) {
            seen.push_back(2);
            return WindowSubclass::CallPrevious(w, m, wp, lp) + 5;
        }
        return WindowSubclass::CallPrevious(w, m, wp, lp);
    }));
    EXPECT_EQ(SendMessageW(window, kProbe, 0, 0), 5) << "the outer procedure's own answer";
    EXPECT_EQ(seen, (std::vector<int>{2, 1})) << "the latest installation runs first";

    outer.Remove();
    SendMessageW(window, kProbe, 0, 0);
    EXPECT_EQ(seen.back(), 1);
    EXPECT_EQ(seen.size(), 3u) << "a removed procedure hears nothing";
    DestroyWindow(window);
    EXPECT_FALSE(inner.Installed()) << "the window's end removes the subclass";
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
