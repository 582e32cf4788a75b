#pragma once
// Where "Save log as..." asks for a file name: the program shows the common save dialog, tests answer
// with a path of their own so no dialog opens.
#include <windows.h>

#include <optional>
#include <string>

namespace tarvo::app {

class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    // The full path the user chose, or nothing when the dialog was cancelled. The dialog has asked
    // already whether an existing file may be replaced.
    virtual std::optional<std::wstring> ChooseSavePath(HWND owner, const std::wstring& suggestedName) = 0;
};

// The common save dialog (GetSaveFileNameW), text files first, ".txt" added to a name without one.
SaveFileChooser& SystemSaveFileChooser();

}  // namespace tarvo::app
