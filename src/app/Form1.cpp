#include "app/Form1.h"

#include <commctrl.h>

#include <algorithm>

#include "app/Form1Design.h"
#include "app/Form1RunWindow.h"
#include "app/RepairRun.h"
#include "host/VbMath.h"
#include "journal/JournalFolder.h"
#include "journal/RunUndo.h"
#include "repairs/RepairOptions.h"
#include "repairs/RepairSequence.h"
#include "repairs/UndoTargets.h"
#include "system/Pause.h"
#include "system/WindowStyle.h"

namespace tarvo::app {

namespace {

constexpr wchar_t kWindowClass[] = L"TarvoForm1";
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;
constexpr wchar_t kUndoMenuText[] = L"Undo last repair run...";
constexpr wchar_t kUndoTitle[] = L"Undo last repair run";
constexpr wchar_t kRunInProgressReason[] = L"A repair run is in progress. Wait until it has finished.";
// Timer1 has an interval of 10 ms and no handler: it has no behaviour, so no system timer is started.

bool RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(instance, kWindowClass, &windowClass)) return true;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    // The caption's small icon loaded at its own size: without it, registration makes a scaled copy of
    // the large one, which costs start-up more than this shared load.
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassExW(&windowClass) != 0;
}

int ScreenDpi() {
    host::WindowDc screen(nullptr);
    return screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
}

struct ChildClass {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

ChildClass ChildClassFor(const ControlDesign& design) {
    switch (design.kind) {
    case ControlKind::CheckBox:
        // Three-state so a grayed Value can be shown; clicks are toggled by the form.
        return {WC_BUTTONW, BS_3STATE | BS_MULTILINE | WS_TABSTOP, 0};
    case ControlKind::CommandButton: break;  // Command1 is the Command control
    case ControlKind::Label: return {WC_STATICW, SS_LEFT, 0};
    case ControlKind::ListBox:
        return {WC_LISTBOXW, LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::TextBox: return {WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::ProgressBar: break;
    }
    return {nullptr, 0, 0};
}

// The top-left corner that centres a window of this size on the screen's work area.
POINT CentredOnWorkArea(int width, int height) {
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    return {workArea.left + (workArea.right - workArea.left - width) / 2,
            workArea.top + (workArea.bottom - workArea.top - height) / 2};
}

bool IsDialogBox(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return std::wstring_view(className) == L"#32770";
}

}  // namespace

Form1::Form1(ConstructionKey, HINSTANCE instance, host::MessageBoxes& boxes, const RepairRunPlatform& platform)
    : instance_(instance), boxes_(boxes), platform_(platform), registry_(std::make_unique<registry::cRegistry>(boxes)) {}

Form1::~Form1() {
    if (hwnd_) DestroyWindow(hwnd_);
}

std::unique_ptr<Form1> Form1::Create(HINSTANCE instance, host::MessageBoxes& boxes, const RepairRunPlatform& platform) {
    if (!RegisterWindowClass(instance, &Form1::WindowProc)) return nullptr;
    auto form = std::make_unique<Form1>(ConstructionKey{}, instance, boxes, platform);
    form->dpi_ = ScreenDpi();
    RECT frame{0, 0, host::TwipsToPixels(kClientWidthTwips, form->dpi_), host::TwipsToPixels(kClientHeightTwips, form->dpi_)};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    // Made where Show puts it, so showing needs no move (a move of the hidden window costs start-up).
    const POINT corner = CentredOnWorkArea(frame.right - frame.left, frame.bottom - frame.top);
    CreateWindowExW(kFormExStyle, kWindowClass, kFormCaption, kFormStyle, corner.x, corner.y, frame.right - frame.left,
                    frame.bottom - frame.top, nullptr, nullptr, instance, form.get());
    if (!form->hwnd_) return nullptr;
    form->CreateControls();
    form->AddUndoMenuItem();
    form->scanMenu_.Install(*form, form->platform_.windowsFolder);  // placed before the undo item
    form->Form_Load();
    return form;
}

HFONT Form1::FontFor(const FontDesign& design) {
    const auto known = std::find_if(fonts_.begin(), fonts_.end(), [&](const OwnedFont& f) { return f.design == &design; });
    if (known != fonts_.end()) return known->font.Get();
    const int height = -host::VbRound(design.points * dpi_ / 72.0);
    HFONT font = CreateFontW(height, 0, 0, 0, design.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             static_cast<DWORD>(design.charSet), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, design.face);
    fonts_.push_back({&design, host::UniqueFont(font)});
    return font;
}

void Form1::CreateControls() {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(kFormFont)), FALSE);
    for (const ControlDesign& design : Form1Controls()) {
        // Position and size each converted from twips, as the form host places its controls.
        const int left = host::TwipsToPixels(design.left, dpi_);
        const int top = host::TwipsToPixels(design.top, dpi_);
        const RECT pixels{left, top, left + host::TwipsToPixels(design.width, dpi_), top + host::TwipsToPixels(design.height, dpi_)};
        if (design.kind == ControlKind::ProgressBar) {
            CreateProgressBar(pixels);
            continue;
        }
        if (design.kind == ControlKind::CommandButton) {
            CreateCommand1(pixels);
            continue;
        }
        const ChildClass childClass = ChildClassFor(design);
        DWORD style = WS_CHILD | childClass.style;
        if (design.kind != ControlKind::Label) style |= WS_VISIBLE;  // Label4 is hidden until a run
        const HWND child = CreateWindowExW(childClass.exStyle, childClass.className, design.caption, style, left, top,
                                           pixels.right - left, pixels.bottom - top, hwnd_,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.id)), instance_, nullptr);
        if (child) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(*design.font)), FALSE);
    }
    if (const HWND text2 = Control(kText2Id)) SendMessageW(text2, EM_SETREADONLY, TRUE, 0);
    EnableWindow(Control(kText1Id), FALSE);
    for (const repairs::RepairOption& option : repairs::kRepairOptions) {
        if (option.tickedAtStart) CheckValue(option.number, 1);
    }
    list1Menu_.Install(Control(kList1Id));  // copy and save the log
}

void Form1::CreateProgressBar(const RECT& pixels) {
    controls::XP_ProgressBar::Register(instance_);
    progressBar1_ = std::make_unique<controls::XP_ProgressBar>(hwnd_, pixels, kProgressBar1Id,
                                                               controls::XP_ProgressBar::Options{instance_, {}});
    progressBar1_->ReadProperties(XP_ProgressBar1DesignBag());
}

void Form1::CreateCommand1(const RECT& pixels) {
    controls::Command::Register(instance_);
    command1_ = std::make_unique<controls::Command>(hwnd_, pixels, kCommand1Id, controls::Command::Options{instance_});
    controls::ButtonAmbient ambient;
    ambient.displayName = L"Command1";
    command1_->ReadProperties(Command1DesignBag(), ambient);
    command1_->Events(this);
}

void Form1::Show(int showCommand) {
    RECT window{};
    GetWindowRect(hwnd_, &window);
    const POINT corner = CentredOnWorkArea(window.right - window.left, window.bottom - window.top);
    if (corner.x != window.left || corner.y != window.top) {
        SetWindowPos(hwnd_, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
}

int Form1::CheckValue(int number) const {
    switch (SendMessageW(Control(CheckDesign(number).id), BM_GETCHECK, 0, 0)) {
    case BST_CHECKED: return 1;
    case BST_INDETERMINATE: return 2;
    default: return 0;
    }
}

void Form1::CheckValue(int number, int value) {
    const WPARAM state = value == 1 ? BST_CHECKED : value == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
    SendMessageW(Control(CheckDesign(number).id), BM_SETCHECK, state, 0);
    if (number == 15) Check15_Click();
}

std::wstring Form1::Text1() const {
    const HWND edit = Control(kText1Id);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Form1::Text1(const std::wstring& text) { SetWindowTextW(Control(kText1Id), text.c_str()); }

void Form1::AddLogLine(const std::wstring& text) {
    QueueLogLine(text);
    ShowLastLogLine();
}

void Form1::QueueLogLine(const std::wstring& text) {
    const HWND list = Control(kList1Id);
    if (!logDrawingHeld_) {
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        logDrawingHeld_ = true;
    }
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Form1::ShowLastLogLine() {
    if (!logDrawingHeld_) return;
    logDrawingHeld_ = false;
    const HWND list = Control(kList1Id);
    const LRESULT last = SendMessageW(list, LB_GETCOUNT, 0, 0) - 1;
    RECT client{};
    GetClientRect(list, &client);
    const LRESULT itemHeight = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    const LRESULT visible = itemHeight > 0 ? std::max<LRESULT>(1, client.bottom / itemHeight) : 1;
    const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    // Keep the newest line in view, scrolling only when it is below the visible lines.
    if (last >= top + visible) SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(last - visible + 1), 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// --- the window's handlers ---

void Form1::Form_Load() {
    deviceChangeMonitor_.Start(hwnd_, boxes_, [this](const std::wstring& line) { AddLogLine(line); });
}

void Form1::Form_Activate() {
    registry::cRegistry& reg = Registry();
    reg.ClassKey(registry::RegistryRoot::LocalMachine);
    reg.SectionKey(L"Software\\Microsoft\\Windows\\CurrentVersion");
    reg.ValueType(REG_SZ);
    reg.ValueKey(L"ProgramFilesDir");
    Text1(reg.Value().TextForm());
}

void Form1::Check15_Click() { EnableWindow(Control(kText1Id), CheckValue(15) == 1); }

void Form1::Command1_Click() {
    if (runInProgress_) return;  // FIX is disabled during a run; a click queued before that is dropped
    runInProgress_ = true;
    ShutdownBlockReasonCreate(hwnd_, kRunInProgressReason);
    UpdateUndoMenuItem();
    Form1RunWindow window(*this);
    RepairRun(window, *registry_, platform_).Run();
    if (hwnd_) ShutdownBlockReasonDestroy(hwnd_);
    runInProgress_ = false;
    // Disabling FIX for the run took the keyboard focus from it: give it back when nothing else has it.
    if (hwnd_ && GetActiveWindow() == hwnd_ && (!GetFocus() || GetFocus() == hwnd_) && IsWindowEnabled(Control(kCommand1Id))) {
        SetFocus(Control(kCommand1Id));
    }
    UpdateUndoMenuItem();
    // The window was asked to close while the run paused: nothing was torn down under it; close now.
    if (closeAfterRun_ && hwnd_) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    closeAfterRun_ = false;
}

void Form1::AddUndoMenuItem() {
    const HMENU menu = GetSystemMenu(hwnd_, FALSE);
    if (!menu) return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // Its state is worked out from the journal when the menu opens, not here: finding and reading the
    // journal folder would add to start-up.
    AppendMenuW(menu, MF_STRING | MF_GRAYED, kUndoLastRunCommand, kUndoMenuText);
}

bool Form1::UndoMenuItemEnabled() {
    UpdateUndoMenuItem();  // as opening the menu does
    const HMENU menu = GetSystemMenu(hwnd_, FALSE);
    const UINT state = menu ? GetMenuState(menu, kUndoLastRunCommand, MF_BYCOMMAND) : static_cast<UINT>(-1);
    return state != static_cast<UINT>(-1) && !(state & (MF_DISABLED | MF_GRAYED));
}

journal::UndoScope Form1::UndoTargets() const {
    return repairs::UndoTargets(repairs::RepairSequence(), platform_.windowsFolder ? platform_.windowsFolder() : std::wstring());
}

void Form1::UpdateUndoMenuItem() {
    bool possible = false;
    if (!runInProgress_) {
        const std::wstring root = platform_.journalFolder.Folder();
        const journal::UndoScope scope = UndoTargets();
        const std::optional<journal::JournaledRun> last = root.empty() ? std::nullopt : journal::LastRun(root, &scope);
        possible = last && !last->undone && last->reversibleChanges > 0;
    }
    if (const HMENU menu = GetSystemMenu(hwnd_, FALSE)) {
        EnableMenuItem(menu, kUndoLastRunCommand, MF_BYCOMMAND | (possible ? MF_ENABLED : MF_GRAYED));
    }
}

void Form1::UndoLastRun() {
    if (runInProgress_) return;
    const std::wstring root = platform_.journalFolder.Folder();
    if (root.empty()) return;
    const journal::UndoScope scope = UndoTargets();
    const std::vector<journal::JournaledRun> runs = journal::ListRuns(root, &scope);
    const auto last = std::find_if(runs.rbegin(), runs.rend(), [](const journal::JournaledRun& run) { return run.Usable(); });
    if (last == runs.rend() || last->undone || last->reversibleChanges == 0) return;
    const std::wstring question = L"Put back the " + std::to_wstring(last->reversibleChanges) +
                                  L" changes of the repair run of " + last->started + L"?";
    if (boxes_.Show(hwnd_, question, kUndoTitle, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION | MB_APPLMODAL) != IDYES) {
        return;
    }
    // Newer folders that were passed over are named, so nobody wonders why an older run is undone.
    for (auto newer = runs.rbegin(); newer != last; ++newer) {
        AddLogLine(L"Not offered for undo: " + newer->id + L" (" + (newer->distrust.empty() ? newer->refusal : L"not trusted: " + newer->distrust) + L")");
    }
    AddLogLine(L"Undoing the repair run of " + last->started + L"...");
    // Like a run: the window keeps answering (a large tree takes a while), FIX and the menu items wait,
    // and a close request is carried out at the end.
    runInProgress_ = true;
    const HWND fix = Control(kCommand1Id);
    const bool fixWasEnabled = fix && IsWindowEnabled(fix);
    if (fix) EnableWindow(fix, FALSE);
    const journal::UndoSummary summary = journal::UndoRun(
        last->folder, scope, [this](const std::wstring& line) { AddLogLine(line); },
        [this] { if (hwnd_) system::ProcessPendingEvents(hwnd_); });
    runInProgress_ = false;
    if (hwnd_ && fixWasEnabled) EnableWindow(Control(kCommand1Id), TRUE);
    if (hwnd_ && !summary.refused.empty()) {
        boxes_.Show(hwnd_, journal::RefusalLine(summary.refused), kUndoTitle, MB_OK | MB_ICONEXCLAMATION | MB_APPLMODAL);
    }
    system::RefreshShell();
    if (hwnd_) UpdateUndoMenuItem();
    if (closeAfterRun_ && hwnd_) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    closeAfterRun_ = false;
}

void Form1::Form_Unload(bool& /*cancel*/) { deviceChangeMonitor_.Stop(); }

// --- messages ---

void Form1::Unload(bool& cancel) {
    if (unloaded_) return;
    Form_Unload(cancel);
    unloaded_ = !cancel;
}

bool Form1::OnActivate(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        // Remember which control had the keyboard focus, as a dialog does, to give it back later;
        // none when the window itself had it (FIX disabled for a run took it from FIX).
        const HWND focus = GetFocus();
        focusOnDeactivate_ = focus && IsChild(hwnd_, focus) ? focus : nullptr;
        return false;
    }
    // The program's active window changes on the first activation and when activation moves here from
    // another of the program's forms; switching applications or closing a message box is not one, so
    // what the user typed into Text1 survives those.
    const HWND previous = reinterpret_cast<HWND>(lParam);
    DWORD previousProcess = 0;
    if (previous) GetWindowThreadProcessId(previous, &previousProcess);
    const bool fromOwnForm =
        previous && previous != hwnd_ && previousProcess == GetCurrentProcessId() && !IsDialogBox(previous);
    if (!activatedOnce_ || fromOwnForm) {
        activatedOnce_ = true;
        Form_Activate();
    }
    if (!hwnd_ || HIWORD(wParam)) return false;  // minimised: the focus stays with the window
    return RestoreFocus();
}

// The control that had the focus when the window was last deactivated, or else the first control in
// tab order (FIX), gets the keyboard focus, so the keyboard works at once after start, after a switch
// and after a run during which a message box or a command's window took the activation.
bool Form1::RestoreFocus() {
    HWND target = focusOnDeactivate_;
    if (!target || !IsChild(hwnd_, target) || !IsWindowEnabled(target) || !IsWindowVisible(target)) {
        // During a run FIX, the first control, is disabled: rather than the next control in tab
        // order, the window keeps the focus, and the end of the run gives it to FIX.
        target = runInProgress_ ? hwnd_ : GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    }
    if (!target) return false;
    SetFocus(target);
    return true;
}

void Form1::OnCommand(int id, int notification) {
    if (id > kCheckBaseId && id <= kCheckBaseId + repairs::kOptionCount && notification == BN_CLICKED) {
        const int number = id - kCheckBaseId;
        CheckValue(number, CheckValue(number) == 1 ? 0 : 1);
    }
}

LRESULT CALLBACK Form1::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
    return form->HandleMessage(hwnd, message, wParam, lParam);
}

LRESULT Form1::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        if (OnActivate(wParam, lParam)) return 0;  // the focus went to a control, not to the window
        break;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_INITMENUPOPUP:
        if (HIWORD(lParam)) UpdateUndoMenuItem();  // the system menu
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == kUndoLastRunCommand) {
            UndoLastRun();
            return 0;
        }
        break;
    case WM_QUERYENDSESSION:
        // A run half done leaves the machine half repaired: logoff and shutdown wait for its end.
        if (runInProgress_) return FALSE;
        break;
    case WM_CLOSE: {
        if (runInProgress_) {
            closeAfterRun_ = true;
            return 0;
        }
        bool cancel = false;
        Unload(cancel);
        if (!cancel) DestroyWindow(hwnd);
        return 0;
    }
    case WM_DESTROY: {
        bool cancel = false;  // too late to cancel: the window is going
        Unload(cancel);
        if (quitOnDestroy_) PostQuitMessage(0);
        return 0;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace tarvo::app
