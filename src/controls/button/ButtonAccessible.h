#pragma once
// What screen readers see of a Command button: a push button, check button or radio button by Mode,
// named by its caption without the access-key ampersands, pressed / checked / unavailable / focused,
// with a click as its default action.
#include <windows.h>

#include <string>
#include <string_view>

#include "controls/AccessibleControl.h"
#include "controls/button/ButtonModel.h"
#include "controls/button/ButtonVisualState.h"
#include "host/UniqueHandle.h"

namespace tarvo::controls {

// "A&&B" reads "A&B", "&File" reads "File".
std::wstring CaptionWithoutPrefix(std::wstring_view caption);

class ButtonAccessible final : public AccessibleFacts {
public:
    // The window is read when asked (it may change or go before the control object does).
    ButtonAccessible(const ButtonModel& model, const ButtonVisualState& visual, const host::UniqueWindow& window)
        : model_(model), visual_(visual), window_(window) {}

    long Role() const override;
    std::optional<std::wstring> Name() const override { return CaptionWithoutPrefix(model_.Caption()); }
    long State(long standardState) const override;
    std::optional<std::wstring> DefaultAction() const override;
    // Posts the click, so the caller is not held while the container's Click handler runs.
    bool DoDefaultAction() override;
    std::optional<std::wstring> KeyboardShortcut() const override;

private:
    const ButtonModel& model_;
    const ButtonVisualState& visual_;
    const host::UniqueWindow& window_;
};

}  // namespace tarvo::controls
