#include "app/LogListMenu.h"

#include <cstdio>

#include "host/AppIdentity.h"
#include "host/SystemErrorText.h"
#include "host/UniqueHandle.h"
#include "system/Clipboard.h"
#include "system/LogFile.h"

namespace tarvo::app {

namespace {

struct MenuTraits {
    using Handle = HMENU;
    static Handle Invalid() noexcept { return nullptr; }
    static bool Close(Handle h) noexcept { return DestroyMenu(h) != FALSE; }
};
using UniqueMenu = host::UniqueHandle<MenuTraits>;

constexpr wchar_t kCtrlA = 0x01;
constexpr wchar_t kCtrlC = 0x03;

std::wstring LineAt(HWND list, LRESULT index) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}

bool ControlHeld() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

std::vector<std::wstring> ListLines(HWND list) {
    std::vector<std::wstring> lines;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) lines.push_back(LineAt(list, i));
    return lines;
}

std::vector<std::wstring> SelectedListLines(HWND list) {
    std::vector<std::wstring> lines;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    const bool multiple = (GetWindowLongPtrW(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
    const LRESULT current = multiple ? LB_ERR : SendMessageW(list, LB_GETCURSEL, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const bool selected = multiple ? SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 : i == current;
        if (selected) lines.push_back(LineAt(list, i));
    }
    return lines;
}

std::wstring SuggestedLogFileName(const SYSTEMTIME& localTime) {
    wchar_t name[64] = {};
    std::swprintf(name, std::size(name), L"Tarvo USB Repair log %04u-%02u-%02u %02u%02u.txt", localTime.wYear,
                  localTime.wMonth, localTime.wDay, localTime.wHour, localTime.wMinute);
    return name;
}

bool LogListMenu::Install(HWND list) {
    return subclass_.Install(list, [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return OnMessage(window, message, wParam, lParam);
    });
}

LRESULT LogListMenu::OnMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CONTEXTMENU:
        ShowMenu(list, lParam);
        return 0;
    case WM_KEYDOWN:
        if (ControlHeld() && wParam == 'C') {
            Run(LogMenuCommand::CopySelected);
            return 0;
        }
        if (ControlHeld() && wParam == 'A') {
            SelectAll();
            return 0;
        }
        break;
    case WM_CHAR:
        // The characters Ctrl+A and Ctrl+C would otherwise start the list's type-ahead search.
        if (wParam == kCtrlA || wParam == kCtrlC) return 0;
        break;
    default: break;
    }
    return host::WindowSubclass::CallPrevious(list, message, wParam, lParam);
}

void LogListMenu::SelectAll() {
    const HWND list = subclass_.Window();
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    if (count > 0) SendMessageW(list, LB_SELITEMRANGEEX, 0, static_cast<LPARAM>(count - 1));
}

void LogListMenu::ShowMenu(HWND list, LPARAM screenPoint) {
    POINT at{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
    if (screenPoint == -1) {
        // From the keyboard (menu key, Shift+F10): below the list's top left corner.
        RECT frame{};
        GetWindowRect(list, &frame);
        at = {frame.left + 8, frame.top + 8};
    }
    const bool anyLine = SendMessageW(list, LB_GETCOUNT, 0, 0) > 0;
    const bool anySelected = !SelectedListLines(list).empty();
    const UniqueMenu menu(CreatePopupMenu());
    if (!menu) return;
    const auto item = [&](LogMenuCommand command, const wchar_t* text, bool enabled) {
        AppendMenuW(menu.Get(), MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), static_cast<UINT_PTR>(command), text);
    };
    item(LogMenuCommand::CopySelected, L"Copy selected lines\tCtrl+C", anySelected);
    item(LogMenuCommand::CopyAll, L"Copy all", anyLine);
    AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
    item(LogMenuCommand::SaveAs, L"Save log as...", anyLine);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                         at.x, at.y, 0, list, nullptr));
    if (chosen != 0) Run(static_cast<LogMenuCommand>(chosen));
}

bool LogListMenu::Run(LogMenuCommand command) {
    const HWND list = subclass_.Window();
    if (!list) return false;
    switch (command) {
    case LogMenuCommand::CopySelected: {
        const std::vector<std::wstring> lines = SelectedListLines(list);
        return !lines.empty() && system::CopyTextToClipboard(list, system::LogClipboardText(lines));
    }
    case LogMenuCommand::CopyAll: {
        const std::vector<std::wstring> lines = ListLines(list);
        return !lines.empty() && system::CopyTextToClipboard(list, system::LogClipboardText(lines));
    }
    case LogMenuCommand::SaveAs: return SaveAs();
    }
    return false;
}

bool LogListMenu::SaveAs() {
    const HWND list = subclass_.Window();
    const HWND owner = GetAncestor(list, GA_ROOT);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::optional<std::wstring> path = chooser_.ChooseSavePath(owner, SuggestedLogFileName(now));
    if (!path) return false;
    const DWORD error = system::WriteLogFile(*path, ListLines(list));
    if (error == ERROR_SUCCESS) return true;
    boxes_.Show(owner, L"The log could not be saved to " + *path + L":\r\n" + host::SystemErrorText(error),
                host::ApplicationTitle(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

}  // namespace tarvo::app
