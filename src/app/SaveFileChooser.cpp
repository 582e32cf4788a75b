#include "app/SaveFileChooser.h"

#include <commdlg.h>

#include <vector>

#include "host/SystemFunction.h"

namespace tarvo::app {

namespace {

class CommonSaveDialog final : public SaveFileChooser {
public:
    std::optional<std::wstring> ChooseSavePath(HWND owner, const std::wstring& suggestedName) override {
        std::vector<wchar_t> path(32768, L'\0');  // room for a long path
        suggestedName.copy(path.data(), std::min(suggestedName.size(), path.size() - 1));
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = L"Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
        dialog.lpstrFile = path.data();
        dialog.nMaxFile = static_cast<DWORD>(path.size());
        dialog.lpstrDefExt = L"txt";
        dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
        // The common dialogs library is loaded by the first save, not with the program.
        static const host::SystemFunction<decltype(&GetSaveFileNameW)> getSaveFileName(L"comdlg32.dll", "GetSaveFileNameW");
        if (!getSaveFileName || !getSaveFileName(&dialog)) return std::nullopt;
        return std::wstring(path.data());
    }
};

}  // namespace

SaveFileChooser& SystemSaveFileChooser() {
    static CommonSaveDialog dialog;  // stateless
    return dialog;
}

}  // namespace tarvo::app
