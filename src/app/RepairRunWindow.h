#pragma once
// What the repair run needs from the main window. The run never touches a control directly: Form1
// implements this for real, tests implement it with a recorder. Every call happens on the
// user-interface thread, in the order the run makes it.
#include <cstdint>
#include <string>

namespace tarvo::app {

class RepairRunWindow {
public:
    virtual ~RepairRunWindow() = default;

    // Check1 ... Check18 as option 1 ... 18. True only when the check box's Value is 1 (a grayed
    // box, Value 2, is not ticked). Read at the moment the run reaches the option's group.
    virtual bool OptionTicked(int option) = 0;

    // List1: append a line at the end; set the text of the line at `index` (0 = first line; an
    // index past the end changes nothing).
    virtual void AddLogLine(const std::wstring& text) = 0;
    virtual void LogLineText(int index, const std::wstring& text) = 0;

    // XP_ProgressBar1: Value (get and set, each set redraws at once), Max (read only), ShowText.
    virtual std::int32_t ProgressValue() = 0;
    virtual void ProgressValue(std::int32_t value) = 0;
    virtual std::int32_t ProgressMax() = 0;
    virtual void ProgressShowText(const std::wstring& text) = 0;

    // Label4 ("Working...") shown or hidden; Command1 (FIX) enabled or disabled.
    virtual void StatusLabelVisible(bool visible) = 0;
    virtual void FixButtonEnabled(bool enabled) = 0;

    // Waits while window messages are processed (the real window calls system::PauseFor). During
    // it the user may change check boxes and Text1; the run reads them only afterwards.
    virtual void Pause(std::int32_t milliseconds) = 0;

    // Processes the window's pending messages without waiting: the registry calls it during a long
    // delete so the window repaints and the label stays alive. As during a pause, a close request is
    // only remembered. Nothing to do for a window that needs no messages.
    virtual void ProcessPendingEvents() {}

    // A message box modal to the window with Yes and No buttons, Yes the default, the critical-stop
    // icon. True only when the user answered Yes (closing the box counts as No).
    virtual bool AskYesNo(const std::wstring& text, const std::wstring& title) = 0;
    // The same with No the default and the warning icon, for a question whose Yes cannot be taken back.
    virtual bool AskYesNoDefaultNo(const std::wstring& text, const std::wstring& title) = 0;

    // The speaker beep (the real window calls ::Beep).
    virtual void Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) = 0;

    // Makes Explorer windows take up changed settings (the real window calls system::RefreshShell).
    virtual void RefreshShell() = 0;

    // Text1: the program-files folder as the user left it.
    virtual std::wstring ProgramFilesFolderText() = 0;
};

}  // namespace tarvo::app
