#include "controls/button/Command.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "controls/ControlWindow.h"
#include "controls/button/ButtonMenu.h"
#include "controls/button/ButtonPainter.h"
#include "host/StdFont.h"
#include "system/Pause.h"

namespace tarvo::controls {

namespace {

HINSTANCE ThisModule() { return GetModuleHandleW(nullptr); }

// Runs `undo` at the end of a scope unless Release was called first.
template <typename Undo>
class UnlessReleased {
public:
    explicit UnlessReleased(Undo undo) noexcept : undo_(std::move(undo)) {}
    UnlessReleased(const UnlessReleased&) = delete;
    UnlessReleased& operator=(const UnlessReleased&) = delete;
    ~UnlessReleased() {
        if (!released_) undo_();
    }
    void Release() noexcept { released_ = true; }

private:
    Undo undo_;
    bool released_{};
};

// Sets a flag for the length of a scope, unless the owner went away meanwhile.
class ScopedFlag {
public:
    ScopedFlag(bool& flag, std::weak_ptr<const bool> alive) noexcept : flag_(flag), alive_(std::move(alive)) { flag_ = true; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;
    ~ScopedFlag() {
        if (!alive_.expired()) flag_ = false;
    }

private:
    bool& flag_;
    std::weak_ptr<const bool> alive_;
};

// The shift state in the container's numbering: 1 Shift, 2 Ctrl, 4 Alt.
std::int16_t ShiftState() {
    std::int16_t shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= 1;
    if (GetKeyState(VK_CONTROL) < 0) shift |= 2;
    if (GetKeyState(VK_MENU) < 0) shift |= kAltMask;
    return shift;
}

std::int16_t MouseButtonOf(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return kLeftButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return 2;
    default: return 4;  // the middle button
    }
}

}  // namespace

bool Command::Register(HINSTANCE instance) {
    return RegisterControlClass(instance, kClassName, &ControlWindowProc<Command>, CS_DBLCLKS);
}

Command::Command(HWND parent, const RECT& pixels, int controlId, Options options)
    : instance_(options.instance ? options.instance : ThisModule()), parent_(parent) {
    accessible_ = std::make_shared<ButtonAccessible>(model_, visual_, window_);
    const HWND window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, pixels.left,
                                        pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance_, this);
    if (!window) throw std::runtime_error("the Command window could not be created");
    // Until the object is complete, a failure (memory running out) takes the window back with it.
    UnlessReleased undo([this]() noexcept { model_.Observer(nullptr), window_.Reset(); });
    model_.Observer(this);
    OpenTheme();
    StartWatching();
    undo.Release();
}

Command::~Command() {
    closing_ = true;  // nothing reacts any more while the window goes
    window_.Reset();  // WM_DESTROY takes the tooltip, WM_NCDESTROY unhooks this object
}

void Command::InitProperties(const ButtonAmbient& ambient) {
    model_.InitProperties(ambient);
    Loaded();
}

void Command::ReadProperties(const host::PropertyBag& bag, const ButtonAmbient& ambient) {
    model_.ReadProperties(bag, ambient);
    Loaded();
}

void Command::Loaded() {
    EnableWindow(window_.Get(), model_.Enabled());
    CaptionChanged();
    if (model_.HandPointer()) HandCursorRequested();
    ResizeRequested();
}

// --- message watching ---

void Command::StartWatching() {
    // TrackMouseEvent is looked up rather than assumed, so a system without it keeps the hot look
    // until another change instead of failing to start.
    trackingAvailable_ = GetProcAddress(GetModuleHandleW(L"user32.dll"), "TrackMouseEvent") != nullptr;
    buttonWatch_.Install(window_.Get(), [this](HWND w, UINT m, WPARAM wp, LPARAM lp) { return WatchButton(w, m, wp, lp); });
    parentWatch_.Install(parent_, [this](HWND w, UINT m, WPARAM wp, LPARAM lp) { return WatchParent(w, m, wp, lp); });
    input_.ParentActive(GetActiveWindow() == GetAncestor(parent_, GA_ROOT));
}

LRESULT Command::WatchButton(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!closing_) {
        switch (message) {
        case WM_MOUSELEAVE: Run(input_.MouseLeave(Snapshot())); break;
        case WM_THEMECHANGED:
            OpenTheme();
            Redraw();
            break;
        case WM_SYSCOLORCHANGE: Redraw(); break;
        default: break;
        }
    }
    return host::WindowSubclass::CallPrevious(window, message, wParam, lParam);
}

LRESULT Command::WatchParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // An MDI child learns of its activation from WM_NCACTIVATE only.
    const bool mdiChild = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
    if (!closing_ && message == (mdiChild ? WM_NCACTIVATE : WM_ACTIVATE)) {
        const bool active = mdiChild ? wParam != FALSE : LOWORD(wParam) != WA_INACTIVE;
        Run(input_.ParentActivation(Snapshot(), active));
    }
    return host::WindowSubclass::CallPrevious(window, message, wParam, lParam);
}

// --- the window ---

void Command::Attach(HWND window) { window_.Reset(window); }

void Command::Detach() noexcept {
    closing_ = true;  // from here on nothing reacts: input, menu results and activation do nothing
    window_.Release();  // already going: nothing left to destroy
}

LRESULT Command::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = window_.Get();
    // A disabled button gets no input from the system; posted input does nothing either.
    const bool ignored = closing_ || !IsWindowEnabled(window);
    const auto x = static_cast<float>(GET_X_LPARAM(lParam));
    const auto y = static_cast<float>(GET_Y_LPARAM(lParam));
    const auto key = static_cast<std::int16_t>(wParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (ignored) break;
        if (message == WM_LBUTTONDOWN) SetFocus(window);
        // Moves outside still reach the button while it is held, as the container gives its controls.
        SetCapture(window);
        Run(input_.MouseDown(Snapshot(), MouseButtonOf(message), ShiftState(), x, y));
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        if (ignored) break;
        const SIZE size = ClientSize();
        InputSteps steps = input_.MouseUp(Snapshot(), MouseButtonOf(message), ShiftState(), x, y, size.cx, size.cy);
        // Let go before the handlers run: a Click handler that pauses must not hold the mouse.
        const bool anyHeld = (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
        if (!anyHeld && !input_.SpaceDown() && GetCapture() == window) ReleaseCapture();
        Run(std::move(steps));
        break;
    }
    case WM_LBUTTONDBLCLK:
        if (!ignored) Run(input_.DoubleClick(Snapshot()));
        break;
    case WM_MOUSEMOVE:
        if (!ignored) Run(input_.MouseMove(Snapshot(), CursorOverButton()));
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!ignored) Run(input_.KeyDown(Snapshot(), key, ShiftState()));
        // The system keys still reach the system (Alt+Space opens the window menu, Alt+F4 closes).
        if (message == WM_SYSKEYDOWN) return DefWindowProcW(window, message, wParam, lParam);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!ignored) Run(input_.KeyUp(Snapshot(), key, ShiftState()));
        if (message == WM_SYSKEYUP) return DefWindowProcW(window, message, wParam, lParam);
        break;
    case WM_CHAR:
        if (!ignored) Run(input_.KeyPress(key));
        break;
    case WM_DESTROY: tooltip_.Destroy(); break;
    case WM_ERASEBKGND: return TRUE;  // every redraw covers the whole client area
    case WM_PAINT: {
        const PaintScope paint(window);
        PaintTo(paint.Dc());
        break;
    }
    case WM_PRINTCLIENT: PaintTo(reinterpret_cast<HDC>(wParam)); break;
    case WM_SIZE: ResizeRequested(); break;
    case WM_SETFOCUS:
        if (!closing_) Run(input_.FocusGained(Snapshot()));
        break;
    case WM_KILLFOCUS:
        if (!closing_) Run(input_.FocusLost(Snapshot()));
        break;
    case WM_CAPTURECHANGED:
        if (!closing_ && reinterpret_cast<HWND>(lParam) != window) Run(input_.CaptureLost(Snapshot()));
        break;
    case WM_ENABLE:
        // EnableWindow from outside (the container disabling FIX for a run) is the Enabled property.
        if ((wParam != FALSE) != model_.Enabled()) model_.Enabled(wParam != FALSE);
        if (!wParam && !closing_) {
            tooltip_.Destroy();
            Run(input_.Disabled(Snapshot()));
        }
        break;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && SetButtonCursor()) return TRUE;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_GETDLGCODE: {
        // Arrows and Enter come here (the button moves the focus and clicks itself); a dialog
        // manager finds the access key in the window text.
        LRESULT code = DLGC_BUTTON | DLGC_WANTARROWS | (visual_.displayAsDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        const auto* pending = reinterpret_cast<const MSG*>(lParam);
        if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
        return code;
    }
    case BM_CLICK:
        // The access key (a dialog manager's mnemonic) and a screen reader's default action.
        if (!closing_) Run(input_.AccessKey(Snapshot(), static_cast<std::int16_t>(model_.AccessKey())));
        break;
    case BM_SETSTYLE:
        visual_.displayAsDefault = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        if (lParam) Redraw();
        break;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        const std::wstring caption = text ? text : L"";
        if (caption != model_.Caption()) model_.Caption(caption);
        return result;
    }
    case WM_SETFONT: {
        LOGFONTW logFont{};
        if (GetObjectW(reinterpret_cast<HFONT>(wParam), sizeof logFont, &logFont) == sizeof logFont) {
            model_.Font(host::StdFont::Create(host::FontDescription::FromLogFont(logFont, host::ScreenDpi())));
        }
        break;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(model_.Font()->Handle());
    case WM_GETOBJECT:
        if (const auto answer = AnswerGetObject(window, wParam, lParam, accessible_)) return *answer;
        return DefWindowProcW(window, message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
    return 0;  // handled
}

// --- the state machine's steps ---

ButtonSnapshot Command::Snapshot() const {
    return ButtonSnapshot{visual_.state, model_.Mode(), model_.Value(), model_.Enabled(), model_.PopupMenu().has_value()};
}

bool Command::CursorOverButton() const {
    POINT cursor{};
    return GetCursorPos(&cursor) && WindowFromPoint(cursor) == window_.Get();
}

void Command::Run(InputSteps steps) {
    const std::weak_ptr<const bool> alive = alive_;
    for (const InputStep& step : steps) {
        // A step that let messages run may have ended the control (or started its end).
        if (alive.expired() || closing_) return;
        const HWND window = window_.Get();
        using Kind = InputStep::Kind;
        switch (step.kind) {
        case Kind::SetState: visual_.state = step.state; break;
        case Kind::Redraw: Redraw(); break;
        case Kind::SetValue: model_.Value(step.value); break;
        case Kind::SelectOption: SelectOption(); break;
        case Kind::CaptureMouse:
            if (GetCapture() != window) {
                if (GetCapture()) ReleaseCapture();
                SetCapture(window);
            }
            break;
        case Kind::ReleaseCapture:
            if (GetCapture() == window) ReleaseCapture();
            break;
        case Kind::TrackMouseLeave:
            if (trackingAvailable_) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, {}};
                TrackMouseEvent(&track);
            }
            break;
        case Kind::CreateTooltip: CreateTooltip(); break;
        case Kind::ShowMenu: ShowDropDown(); break;
        case Kind::FocusPrevious: MoveFocus(true); break;
        case Kind::FocusNext: MoveFocus(false); break;
        case Kind::PumpEvents: system::ProcessPendingEvents(GetAncestor(window, GA_ROOT)); break;
        default: Raise(step); break;
        }
    }
}

void Command::Raise(const InputStep& step) {
    if (!events_) return;
    using Kind = InputStep::Kind;
    std::int16_t code = step.code;
    std::int16_t shift = step.shift;
    float x = step.x;
    float y = step.y;
    switch (step.kind) {
    case Kind::RaiseClick: {
        // Never into a running Click handler: a click arriving while it pauses is dropped.
        if (clickRunning_) return;
        const ScopedFlag running(clickRunning_, alive_);
        events_->Click();
        return;
    }
    case Kind::RaiseDblClick: events_->DblClick(); return;
    case Kind::RaiseMouseDown: events_->MouseDown(code, shift, x, y); return;
    case Kind::RaiseMouseUp: events_->MouseUp(code, shift, x, y); return;
    case Kind::RaiseMouseEnter: events_->MouseEnter(); return;
    case Kind::RaiseMouseLeave: events_->MouseLeave(); return;
    case Kind::RaiseKeyDown: events_->KeyDown(code, shift); return;
    case Kind::RaiseKeyUp: events_->KeyUp(code, shift); return;
    case Kind::RaiseKeyPress: events_->KeyPress(code); return;
    default: return;
    }
}

void Command::SelectOption() {
    // ClearOptionGroup over the Command windows of the same container, then Value True.
    std::vector<ButtonModel*> group;
    for (HWND sibling = GetWindow(parent_, GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        GetClassNameW(sibling, className, static_cast<int>(std::size(className)));
        if (std::wstring_view(className) != kClassName) continue;
        if (auto* other = reinterpret_cast<Command*>(GetWindowLongPtrW(sibling, GWLP_USERDATA))) group.push_back(&other->model_);
    }
    ClearOptionGroup(model_, group);
    model_.Value(true);
}

void Command::MoveFocus(bool previous) {
    // As Tab and Shift+Tab would: the next tab stop of the top-level window.
    const HWND window = window_.Get();
    const HWND root = GetAncestor(window, GA_ROOT);
    if (const HWND next = GetNextDlgTabItem(root, window, previous ? TRUE : FALSE)) SetFocus(next);
}

void Command::ShowDropDown() {
    const std::optional<PopupMenuAttachment> attachment = model_.PopupMenu();
    const SIZE size = ClientSize();
    const std::optional<MenuPlacement> placement =
        attachment ? PlaceMenu(attachment->align, attachment->flags, size.cx, size.cy) : std::nullopt;
    if (!placement) {
        input_.MenuNotShown();
        return;
    }
    tooltip_.Destroy();
    const std::weak_ptr<const bool> alive = alive_;
    const HWND parent = parent_;
    const UINT command = ShowMenu(window_.Get(), attachment->menu, *placement, attachment->defaultItem);
    // The menu let messages run: the control may have ended, or be going with its container.
    if (alive.expired()) return;
    Run(input_.MenuClosed(Snapshot(), CursorOverButton()));
    // The chosen item reaches the container as from its own menu, while both are there.
    if (command != 0 && !closing_ && IsWindow(parent)) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void Command::CreateTooltip() {
    TooltipLook look;
    look.text = model_.ToolTip();
    look.title = model_.TooltipTitle();
    look.icon = model_.ToolTipIcon();
    look.balloon = model_.ToolTipType() == static_cast<std::int32_t>(TooltipKind::Balloon);
    look.rightToLeft = model_.RightToLeft();
    look.backColor = model_.TooltipBackColor();
    tooltip_.Create(window_.Get(), instance_, look);
}

bool Command::SetButtonCursor() {
    const HCURSOR cursor = cursor_.For(model_.HandPointer(), model_.MousePointer(), model_.MouseIcon());
    if (!cursor) return false;  // the class cursor (the arrow)
    SetCursor(cursor);
    return true;
}

// --- drawing ---

SIZE Command::ClientSize() const {
    RECT client{};  // a client rectangle starts at (0, 0)
    GetClientRect(window_.Get(), &client);
    return SIZE{client.right, client.bottom};
}

void Command::OpenTheme() {
    visual_.themeActive = IsAppThemed() != FALSE;  // uxtheme loaded and visual styles in use
    theme_.Reset(visual_.themeActive ? OpenThemeData(window_.Get(), L"Button") : nullptr);
    visual_.theme = theme_.Get();
}

void Command::Redraw() {
    // The painter changes the model only without notifying (style 13 falls back, style 6 sets its
    // ForeColor), so no redraw is ever asked for while it runs.
    if (closing_) return;
    const host::WindowDc dc(window_.Get());
    if (dc) PaintTo(dc.Get());
}

void Command::PaintTo(HDC target) {
    if (!target) return;
    const SIZE size = ClientSize();
    visual_.hasFocus = input_.HasFocus();
    visual_.parentActive = input_.ParentActive();
    visual_.cursorInside = input_.CursorInside();
    // Drawn off screen and copied in one piece, so the window never shows a half-drawn button.
    const host::UniqueMemoryDc memory(CreateCompatibleDC(target));
    const host::UniqueBitmap bitmap(memory ? CreateCompatibleBitmap(target, size.cx, size.cy) : nullptr);
    if (!bitmap) return;
    ButtonPaintResult result;
    {
        const host::SelectedObject selected(memory.Get(), bitmap.Get());
        result = controls::Redraw(memory.Get(), size, model_, visual_);
        BitBlt(target, 0, 0, size.cx, size.cy, memory.Get(), 0, 0, SRCCOPY);
    }
    if (result.region) HandRegion(std::move(result.region));
}

void Command::UpdateRegion() { HandRegion(MakeButtonRegion(model_.ButtonStyle(), ClientSize())); }

void Command::HandRegion(host::UniqueRegion region) {
    if (!region) return;
    // An equal region would only invalidate the window for another paint.
    const RECT none{};
    const host::UniqueRegion current(CreateRectRgnIndirect(&none));
    if (current && GetWindowRgn(window_.Get(), current.Get()) != ERROR && EqualRgn(current.Get(), region.Get())) return;
    if (SetWindowRgn(window_.Get(), region.Get(), TRUE)) region.Release();  // the window owns it now
}

// --- the model's requests ---

void Command::PropertyChanged(std::wstring_view name) {
    if (propertyChanged_) propertyChanged_(name);
}

// The window text is the caption, so a dialog manager finds its access key.
void Command::CaptionChanged() { SetWindowTextW(window_.Get(), model_.Caption().c_str()); }

void Command::ResizeRequested() {
    if (closing_) return;
    const SIZE size = ClientSize();
    const SIZE minimum = ButtonModel::MinimumSize(size, host::ScreenDpi());
    if (minimum.cx != size.cx || minimum.cy != size.cy) {
        // The WM_SIZE that follows comes back here with the grown size.
        SetWindowPos(window_.Get(), nullptr, {}, {}, minimum.cx, minimum.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    UpdateRegion();
    Redraw();
}

void Command::EnabledChanged(bool enabled) { EnableWindow(window_.Get(), enabled); }  // no message when unchanged

void Command::HandCursorRequested() {
    if (!cursor_.Hand()) model_.HandPointerUnavailable();
}

}  // namespace tarvo::controls
