#include "system/WindowStyle.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "host/UniqueHandle.h"

namespace tarvo::system {
namespace {

// A hidden top-level window of its own class, so EnumWindows visits it.
class ClassedWindow {
public:
    explicit ClassedWindow(std::wstring className, WNDPROC procedure = DefWindowProcW, void* createParam = nullptr)
        : className_(std::move(className)) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className_.c_str();
        RegisterClassW(&windowClass);
        window_.Reset(CreateWindowExW(0, className_.c_str(), L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), createParam));
    }
    ~ClassedWindow() {
        window_.Reset();
        UnregisterClassW(className_.c_str(), GetModuleHandleW(nullptr));
    }
    HWND Get() const { return window_.Get(); }

    // The refresh messages waiting in the queue for this window, as (message, wParam), in order.
    std::vector<std::pair<UINT, WPARAM>> TakeRefreshMessages() const {
        std::vector<std::pair<UINT, WPARAM>> taken;
        MSG message{};
        while (PeekMessageW(&message, window_.Get(), 0, 0, PM_REMOVE)) {
            if (message.message == WM_ACTIVATE || message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP) {
                EXPECT_EQ(message.lParam, 0);
                taken.emplace_back(message.message, message.wParam);
            }
        }
        return taken;
    }

private:
    std::wstring className_;
    host::UniqueWindow window_;
};

const std::vector<std::pair<UINT, WPARAM>> kRefresh = {
    {WM_ACTIVATE, WA_ACTIVE}, {WM_SYSKEYDOWN, VK_F5}, {WM_SYSKEYUP, VK_F5}};

TEST(RefreshShellTest, PostsActivateAndF5ToAFolderWindow) {
    ClassedWindow folder(L"TarvoTestCabinetWClass");
    ASSERT_NE(folder.Get(), nullptr);
    RefreshShell();
    EXPECT_EQ(folder.TakeRefreshMessages(), kRefresh);
}

// A hidden top-level window that records the settings changes it is sent.
class SettingsListener {
public:
    HWND Get() const { return window_.Get(); }
    std::vector<std::pair<WPARAM, LPARAM>> received;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<SettingsListener*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_WININICHANGE && self) self->received.emplace_back(wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }

    ClassedWindow window_{L"TarvoTestSettingsListener", Proc, this};
};

TEST(RefreshShellTest, BroadcastsTheNonClientMetricsChangeToEveryTopLevelWindow) {
    SettingsListener listener;
    ASSERT_NE(listener.Get(), nullptr);
    RefreshShell();
    MSG message{};
    while (PeekMessageW(&message, listener.Get(), 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    EXPECT_EQ(listener.received, (std::vector<std::pair<WPARAM, LPARAM>>{{SPI_SETNONCLIENTMETRICS, 0}}));
}

TEST(RefreshShellTest, LeavesWindowsOfOtherClassesAlone) {
    ClassedWindow other(L"TarvoTestPlainWindow");
    ASSERT_NE(other.Get(), nullptr);
    RefreshShell();
    EXPECT_TRUE(other.TakeRefreshMessages().empty());
}

TEST(EnumShellWindowsProcTest, MatchesClassNamesInAnyLetterCase) {
    ClassedWindow upper(L"XPROGMANX");
    ClassedWindow mixed(L"cAbInEtWcLaSs");
    ClassedWindow spaced(L"Prog_man CabinetW");
    EXPECT_TRUE(EnumShellWindowsProc(upper.Get(), 0));
    EXPECT_TRUE(EnumShellWindowsProc(mixed.Get(), 0));
    EXPECT_TRUE(EnumShellWindowsProc(spaced.Get(), 0));
    EXPECT_EQ(upper.TakeRefreshMessages(), kRefresh);
    EXPECT_EQ(mixed.TakeRefreshMessages(), kRefresh);
    EXPECT_TRUE(spaced.TakeRefreshMessages().empty());
}

TEST(EnumShellWindowsProcTest, AWindowWhoseClassCannotBeReadDoesNotMatchAndEnumerationGoesOn) {
    HWND gone = nullptr;
    {
        ClassedWindow window(L"TarvoTestCabinetWClassGone");
        gone = window.Get();
    }
    EXPECT_EQ(GetWindowClassName(gone), L"");
    EXPECT_TRUE(EnumShellWindowsProc(gone, 0));
}

TEST(GetWindowClassNameTest, ReturnsTheWholeClassName) {
    ClassedWindow window(L"TarvoTestClassName");
    EXPECT_EQ(GetWindowClassName(window.Get()), L"TarvoTestClassName");
}

}  // namespace
}  // namespace tarvo::system
