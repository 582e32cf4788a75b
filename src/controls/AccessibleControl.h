#pragma once
// What screen readers see of an owner-drawn control: an accessible object for the control's client
// area that answers role, name, state, value and default action from the control itself and leaves
// everything else (position, parent, navigation, focus, hit testing) to the platform's standard
// object for the window. The object holds the control only weakly: once the control is gone, every
// overridden member reports a disconnected object.
#include <windows.h>
#include <oleacc.h>

#include <memory>
#include <optional>
#include <string>

namespace tarvo::controls {

class AccessibleFacts {
public:
    virtual ~AccessibleFacts() = default;
    virtual long Role() const = 0;             // ROLE_SYSTEM_*
    // None: the standard object's name (the window text, or the label before the control).
    virtual std::optional<std::wstring> Name() const { return std::nullopt; }
    // The state, from the standard object's (focus, availability, visibility) for the window.
    virtual long State(long standardState) const { return standardState; }
    virtual std::optional<std::wstring> Value() const { return std::nullopt; }
    virtual std::optional<std::wstring> DefaultAction() const { return std::nullopt; }
    // Carries out the default action; false when the control has none or cannot now.
    virtual bool DoDefaultAction() { return false; }
    virtual std::optional<std::wstring> KeyboardShortcut() const { return std::nullopt; }
};

// The answer to WM_GETOBJECT: the accessible object for OBJID_CLIENT, std::nullopt for any other
// object id (the window procedure passes those on to the default procedure).
std::optional<LRESULT> AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, std::weak_ptr<AccessibleFacts> facts);

}  // namespace tarvo::controls
