#pragma once
// Form1: the program's one window. It offers the eighteen repair options, the FIX button, the progress
// bar, the status label, the log list and the program-files folder box, and owns the window's registry
// object for its whole life.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Form1Layout.h"
#include "app/LogListMenu.h"
#include "app/RepairRunPlatform.h"
#include "app/ScanMenu.h"
#include "controls/button/Command.h"
#include "controls/progress/XP_ProgressBar.h"
#include "host/MessageBoxes.h"
#include "host/UniqueHandle.h"
#include "journal/UndoScope.h"
#include "registry/cRegistry.h"
#include "system/DeviceChangeMonitor.h"

namespace tarvo::app {

class Form1 : private controls::CommandEvents {
public:
    // Creates the window and its controls with their design-time values and runs Form_Load; the window
    // is not shown yet. Returns null when the window cannot be created.
    // `platform` gives the repair run its Windows folder and command launcher (the real ones by default).
    static std::unique_ptr<Form1> Create(HINSTANCE instance, host::MessageBoxes& boxes = host::SystemMessageBoxes(),
                                         const RepairRunPlatform& platform = SystemRunPlatform());
    ~Form1() override;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // Shows the window modeless, centred on the screen; the first activation runs Form_Activate.
    void Show(int showCommand);
    // Posts WM_QUIT when the window is destroyed (the program's main window does; tests' windows don't).
    void QuitOnDestroy(bool quit) { quitOnDestroy_ = quit; }

    HWND hwnd() const { return hwnd_; }
    HWND Control(int id) const { return GetDlgItem(hwnd_, id); }
    int Dpi() const { return dpi_; }

    // CheckN's Value (0 unticked, 1 ticked, 2 grayed); setting it raises CheckN's Click like a user's click.
    int CheckValue(int number) const;
    void CheckValue(int number, int value);
    // An option is ticked when its Value is 1; grayed counts as unticked.
    bool IsTicked(int number) const { return CheckValue(number) == 1; }

    std::wstring Text1() const;
    void Text1(const std::wstring& text);

    // The window's registry object, created with the window and kept for its lifetime.
    registry::cRegistry& Registry() { return *registry_; }
    host::MessageBoxes& Boxes() const { return boxes_; }
    controls::XP_ProgressBar& ProgressBar() { return *progressBar1_; }
    controls::Command& Command1() { return *command1_; }

    // List1: appends a line at the end and scrolls it into view.
    void AddLogLine(const std::wstring& text);
    // List1 for a stream of lines (the repair run): appends with the list's drawing held, so adding a
    // line neither scrolls nor repaints; ShowLastLogLine then scrolls once, only when the last line
    // is out of view, and repaints the list. Nothing to show: nothing happens.
    void QueueLogLine(const std::wstring& text);
    void ShowLastLogLine();

    // Command1's Click: one repair run. A close request during the run is carried out when it ends;
    // logoff and shutdown are held off with a reason while it runs.
    void Command1_Click();
    bool RunInProgress() const { return runInProgress_; }

    // The system menu's "Undo last repair run...": enabled when the journal holds a run that was not
    // undone yet and no run is in progress; the state is worked out when the system menu opens (and
    // when asked here). Choosing it asks for confirmation (how many changes, from when) and undoes
    // that run, each restoration's outcome in the log.
    bool UndoMenuItemEnabled();
    void UndoLastRun();

private:
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    Form1(ConstructionKey, HINSTANCE instance, host::MessageBoxes& boxes, const RepairRunPlatform& platform);  // use Create

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Unload(bool& cancel);  // Form_Unload once, whether the window closes or is destroyed
    void CreateControls();
    void CreateProgressBar(const RECT& pixels);
    void CreateCommand1(const RECT& pixels);
    // Command1's events: its Click is the repair run.
    void Click() override { Command1_Click(); }
    HFONT FontFor(const FontDesign& design);
    bool OnActivate(WPARAM wParam, LPARAM lParam);  // true when it set the keyboard focus
    bool RestoreFocus();
    void OnCommand(int id, int notification);
    void AddUndoMenuItem();
    void UpdateUndoMenuItem();
    // What undo may put back: the repair tables' targets, files below this machine's Windows folder.
    journal::UndoScope UndoTargets() const;

    // The window's handlers.
    void Form_Load();
    void Form_Activate();
    void Check15_Click();
    void Form_Unload(bool& cancel);

    HINSTANCE instance_;
    host::MessageBoxes& boxes_;
    RepairRunPlatform platform_;
    HWND hwnd_ = nullptr;
    int dpi_ = 96;
    bool activatedOnce_ = false;
    HWND focusOnDeactivate_ = nullptr;  // the control to give the focus back to
    bool quitOnDestroy_ = false;
    bool unloaded_ = false;
    bool runInProgress_ = false;
    bool closeAfterRun_ = false;
    bool logDrawingHeld_ = false;  // List1 has lines that are not shown yet
    std::unique_ptr<registry::cRegistry> registry_;
    std::unique_ptr<controls::XP_ProgressBar> progressBar1_;
    std::unique_ptr<controls::Command> command1_;
    // One font object per distinct design font; released with the window.
    struct OwnedFont {
        const FontDesign* design;
        host::UniqueFont font;
    };
    std::vector<OwnedFont> fonts_;
    system::DeviceChangeMonitor deviceChangeMonitor_;  // logs device notifications into List1
    LogListMenu list1Menu_{boxes_};  // List1's context menu, Ctrl+C and Ctrl+A
    ScanMenu scanMenu_;              // "Scan without changing anything" in the system menu
};

}  // namespace tarvo::app
