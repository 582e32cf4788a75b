#pragma once
// "Scan without changing anything" in the main window's system menu: reads the machine, writes the
// findings into List1 and ticks exactly the options that need repair (unticking the others), so FIX
// then repairs what was found. Disabled while a repair run is in progress. It watches the window
// through its own subclass, apart from the window's other system-menu items.
#include <windows.h>

#include <functional>
#include <string>

#include "host/WindowSubclass.h"

namespace tarvo::app {

class Form1;

// The system-menu command (a multiple of 16, below the system's own SC_ range).
inline constexpr UINT kScanSystemCommand = 0x1410;
inline constexpr wchar_t kScanMenuText[] = L"Scan without changing anything";

class ScanMenu {
public:
    // Adds the item to `form`'s system menu and starts watching its window. `windowsFolder` names the
    // folder the file checks read. False when the window refuses the subclass.
    bool Install(Form1& form, std::function<std::wstring()> windowsFolder);

    // The scan itself, as the menu item runs it; nothing while a run is in progress.
    void Scan();

private:
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Form1* form_ = nullptr;
    std::function<std::wstring()> windowsFolder_;
    host::WindowSubclass subclass_;
};

}  // namespace tarvo::app
