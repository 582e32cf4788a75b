#include "system/WindowStyle.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "host/UniqueHandle.h"
#include "host/WindowSubclass.h"

namespace tarvo::system {
namespace {

using Messages = std::vector<std::pair<UINT, WPARAM>>;

// A hidden top-level window of its own class, so EnumWindows visits it, that records the settings
// changes it is sent.
class ClassedWindow {
public:
    explicit ClassedWindow(std::wstring className) : className_(std::move(className)) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className_.c_str();
        RegisterClassW(&windowClass);
        window_.Reset(CreateWindowExW(0, className_.c_str(), L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
        listener_.Install(window_.Get(), [this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            if (m == WM_WININICHANGE) settingsChanges.emplace_back(wp, lp);
            return host::WindowSubclass::CallPrevious(w, m, wp, lp);
        });
    }
    ~ClassedWindow() {
        window_.Reset();
        UnregisterClassW(className_.c_str(), GetModuleHandleW(nullptr));
    }
    HWND Get() const { return window_.Get(); }

    // The refresh messages waiting in the queue for this window, as (message, wParam), in order.
    Messages TakeRefreshMessages() const {
        Messages taken;
        MSG message{};
        while (PeekMessageW(&message, window_.Get(), 0, 0, PM_REMOVE)) {
            if (message.message == WM_ACTIVATE || message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP) {
                EXPECT_EQ(message.lParam, 0);
                taken.emplace_back(message.message, message.wParam);
            }
        }
        return taken;
    }

    std::vector<std::pair<WPARAM, LPARAM>> settingsChanges;

private:
    std::wstring className_;
    host::UniqueWindow window_;
    host::WindowSubclass listener_;
};

const Messages kRefresh = {{WM_ACTIVATE, WA_ACTIVE}, {WM_SYSKEYDOWN, VK_F5}, {WM_SYSKEYUP, VK_F5}};

// Folder and desktop windows are known by their class name, in any letter case.
TEST(RefreshShellTest, BroadcastsTheMetricsChangeAndRefreshesOnlyFolderWindows) {
    ClassedWindow folder(L"TarvoTestCabinetWClass");
    ClassedWindow upper(L"XPROGMANX");
    ClassedWindow mixed(L"cAbInEtWcLaSs");
    ClassedWindow other(L"TarvoTestPlainWindow");
    ClassedWindow spaced(L"Prog_man CabinetW");
    ASSERT_TRUE(folder.Get() && upper.Get() && mixed.Get() && other.Get() && spaced.Get());
    RefreshShell();
    for (const ClassedWindow* refreshed : {&folder, &upper, &mixed}) EXPECT_EQ(refreshed->TakeRefreshMessages(), kRefresh);
    EXPECT_TRUE(other.TakeRefreshMessages().empty());
    EXPECT_TRUE(spaced.TakeRefreshMessages().empty());
    EXPECT_EQ(other.settingsChanges, (std::vector<std::pair<WPARAM, LPARAM>>{{SPI_SETNONCLIENTMETRICS, 0}}));
}

TEST(EnumShellWindowsProcTest, AWindowWhoseClassCannotBeReadDoesNotMatchAndEnumerationGoesOn) {
    EXPECT_EQ(GetWindowClassName(ClassedWindow(L"X").Get()), L"X");  // the shortest name, whole
    const HWND gone = ClassedWindow(L"TarvoTestCabinetWClassGone").Get();
    EXPECT_EQ(GetWindowClassName(gone), L"");
    EXPECT_TRUE(EnumShellWindowsProc(gone, 0));
}

}  // namespace
}  // namespace tarvo::system
