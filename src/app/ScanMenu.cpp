#include "app/ScanMenu.h"

#include <optional>
#include <vector>

#include "app/Form1.h"
#include "repairs/RepairOptions.h"
#include "repairs/Scan.h"

namespace tarvo::app {

bool ScanMenu::Install(Form1& form, std::function<std::wstring()> windowsFolder) {
    form_ = &form;
    windowsFolder_ = std::move(windowsFolder);
    if (const HMENU menu = GetSystemMenu(form.hwnd(), FALSE)) {
        // Scan, then undo, as one group of the program's own items.
        if (GetMenuState(menu, kUndoLastRunCommand, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
            InsertMenuW(menu, kUndoLastRunCommand, MF_BYCOMMAND | MF_STRING, kScanSystemCommand, kScanMenuText);
        } else {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(menu, MF_STRING, kScanSystemCommand, kScanMenuText);
        }
    }
    return subclass_.Install(form.hwnd(), [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return OnMessage(window, message, wParam, lParam);
    });
}

LRESULT ScanMenu::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == kScanSystemCommand) {
        Scan();
        return 0;
    }
    if (message == WM_INITMENUPOPUP && HIWORD(lParam)) {  // the system menu is about to open
        EnableMenuItem(reinterpret_cast<HMENU>(wParam), kScanSystemCommand,
                       MF_BYCOMMAND | (form_->RunInProgress() ? MF_GRAYED : MF_ENABLED));
    }
    return host::WindowSubclass::CallPrevious(window, message, wParam, lParam);
}

void ScanMenu::Scan() {
    if (!form_ || form_->RunInProgress()) return;
    Form1& form = *form_;
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    repairs::ScanInputs inputs{windowsFolder_ ? windowsFolder_() : std::wstring(), std::nullopt};
    if (form.IsTicked(15)) inputs.programFilesFolder = form.Text1();
    const std::vector<repairs::OptionFinding> findings = repairs::ScanOptions(inputs);
    form.AddLogLine(L"Scan without changing anything:");
    for (const std::wstring& line : repairs::FindingLines(findings, &repairs::OptionCaption)) form.AddLogLine(line);
    int needRepair = 0;
    for (const repairs::OptionFinding& finding : findings) {
        const bool needs = finding.verdict == repairs::Verdict::NeedsRepair;
        needRepair += needs ? 1 : 0;
        if (form.CheckValue(finding.option) != (needs ? 1 : 0)) form.CheckValue(finding.option, needs ? 1 : 0);
    }
    form.AddLogLine(needRepair == 0 ? L"Scan finished: nothing needs repair."
                                    : L"Scan finished: " + std::to_wstring(needRepair) +
                                          L" options need repair and are ticked; press FIX to repair them.");
    SetCursor(previous);
}

}  // namespace tarvo::app
