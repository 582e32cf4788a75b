#include "controls/progress/ProgressAccessible.h"

namespace tarvo::controls {

std::optional<std::wstring> ProgressAccessible::Value() const {
    // The text the bar shows: the Searching style draws its own.
    if (model_.Scrolling() == static_cast<std::int32_t>(ScrollingStyle::Searching)) return L"Searching..";
    return model_.ShowText();
}

}  // namespace tarvo::controls
