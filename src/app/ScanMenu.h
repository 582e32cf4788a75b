#pragma once
// "Scan without changing anything" in the main window's system menu: reads the machine, writes the
// findings into List1 and ticks exactly the options that need repair (unticking the others), so FIX
// then repairs what was found. Disabled while a repair run is in progress. The window's procedure
// hands it the system menu's opening and its command (a subclass of its own would slow every message
// the window gets).
#include <windows.h>

#include <functional>
#include <string>

namespace tarvo::app {

class Form1;

// The system-menu command (a multiple of 16, below the system's own SC_ range).
inline constexpr UINT kScanSystemCommand = 0x1410;
inline constexpr wchar_t kScanMenuText[] = L"Scan without changing anything";

class ScanMenu {
public:
    // Adds the item to `form`'s system menu. `windowsFolder` names the folder the file checks read.
    void Install(Form1& form, std::function<std::wstring()> windowsFolder);

    // The system menu `menu` is about to open: the item is enabled unless a run is in progress.
    void MenuOpening(HMENU menu) const;

    // The scan itself, as the menu item runs it; nothing while a run is in progress.
    void Scan();

private:
    Form1* form_ = nullptr;
    std::function<std::wstring()> windowsFolder_;
};

}  // namespace tarvo::app
