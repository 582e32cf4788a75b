#include "app/Form1RunWindow.h"

#include "app/Form1.h"
#include "system/Pause.h"
#include "system/WindowStyle.h"

namespace tarvo::app {

bool Form1RunWindow::OptionTicked(int option) { return form_.IsTicked(option); }

Form1RunWindow::~Form1RunWindow() { form_.ShowLastLogLine(); }

// The log lines a run adds between two pauses are shown together, when the next pause begins.
void Form1RunWindow::AddLogLine(const std::wstring& text) { form_.QueueLogLine(text); }

void Form1RunWindow::LogLineText(int index, const std::wstring& text) {
    const HWND list = form_.Control(kList1Id);
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    if (index < 0 || index >= count) return;
    // A list box line cannot be edited in place: replace it and keep its selection (List1 is multi-select).
    const bool selected = SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    if (selected) SendMessageW(list, LB_SETSEL, TRUE, static_cast<LPARAM>(index));
}

std::int32_t Form1RunWindow::ProgressValue() { return form_.ProgressBar().Value(); }
void Form1RunWindow::ProgressValue(std::int32_t value) { form_.ProgressBar().Value(value); }
std::int32_t Form1RunWindow::ProgressMax() { return form_.ProgressBar().Max(); }
void Form1RunWindow::ProgressShowText(const std::wstring& text) { form_.ProgressBar().ShowText(text); }

void Form1RunWindow::StatusLabelVisible(bool visible) {
    ShowWindow(form_.Control(kLabel4Id), visible ? SW_SHOWNA : SW_HIDE);
}

void Form1RunWindow::FixButtonEnabled(bool enabled) { EnableWindow(form_.Control(kCommand1Id), enabled); }

// Tab and the arrow keys keep moving between the window's controls while the run pauses.
void Form1RunWindow::Pause(std::int32_t milliseconds) {
    form_.ShowLastLogLine();
    const HWND window = form_.hwnd();
    system::PauseFor(milliseconds, [window] { system::ProcessPendingEvents(window); });
}

void Form1RunWindow::ProcessPendingEvents() { system::ProcessPendingEvents(form_.hwnd()); }

bool Form1RunWindow::AskYesNo(const std::wstring& text, const std::wstring& title) {
    form_.ShowLastLogLine();  // the question's own message loop repaints the list while it waits
    return form_.Boxes().Show(form_.hwnd(), text, title, MB_YESNO | MB_DEFBUTTON1 | MB_ICONSTOP | MB_APPLMODAL) == IDYES;
}

bool Form1RunWindow::AskYesNoDefaultNo(const std::wstring& text, const std::wstring& title) {
    form_.ShowLastLogLine();
    return form_.Boxes().Show(form_.hwnd(), text, title, MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING | MB_APPLMODAL) == IDYES;
}

void Form1RunWindow::Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) { ::Beep(frequencyHz, durationMs); }

void Form1RunWindow::RefreshShell() { system::RefreshShell(); }

std::wstring Form1RunWindow::ProgramFilesFolderText() { return form_.Text1(); }

}  // namespace tarvo::app
