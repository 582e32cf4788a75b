#pragma once
// List1's context menu and keys: "Copy selected lines" (Ctrl+C), "Copy all", "Save log as...", and
// Ctrl+A to select every line. It watches the list through a window subclass, so the window itself
// only installs it. The list needs multiple selection (LBS_EXTENDEDSEL) for Ctrl+A and range copies.
#include <windows.h>

#include <string>
#include <vector>

#include "app/SaveFileChooser.h"
#include "host/MessageBoxes.h"
#include "host/WindowSubclass.h"

namespace tarvo::app {

enum class LogMenuCommand : UINT_PTR { CopySelected = 1, CopyAll, SaveAs };

// Every line of a list box, in order; the selected ones (every line's selection state is read, so a
// single-selection list gives its one current line).
std::vector<std::wstring> ListLines(HWND list);
std::vector<std::wstring> SelectedListLines(HWND list);

// A file name for the saved log with the local date and time, e.g. "Tarvo USB Repair log 2026-12-07 0955.txt".
std::wstring SuggestedLogFileName(const SYSTEMTIME& localTime);

class LogListMenu {
public:
    explicit LogListMenu(host::MessageBoxes& boxes, SaveFileChooser& chooser = SystemSaveFileChooser())
        : boxes_(boxes), chooser_(chooser) {}

    // Starts watching `list`. False when the platform refuses the subclass.
    bool Install(HWND list);

    // What the menu items and keys do. Copying puts the lines on the clipboard joined by CR LF;
    // saving asks for a path and writes UTF-8 with CR LF, and says in a message box when it cannot.
    // Returns false when nothing was copied or saved (cancelled, empty, refused).
    bool Run(LogMenuCommand command);
    void SelectAll();

private:
    LRESULT OnMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    void ShowMenu(HWND list, LPARAM screenPoint);
    bool SaveAs();

    host::MessageBoxes& boxes_;
    SaveFileChooser& chooser_;
    host::WindowSubclass subclass_;
};

}  // namespace tarvo::app
