#include "support/RecordingMessageBoxes.h"

namespace tarvo::testing {

int RecordingMessageBoxes::Show(HWND, const std::wstring& text, const std::wstring& title, UINT style) {
    shown_.push_back({text, title, style});
    if (answers_.empty()) return IDOK;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::vector<std::wstring> RecordingMessageBoxes::Texts() const {
    std::vector<std::wstring> texts;
    for (const Shown& box : shown_) texts.push_back(box.text);
    return texts;
}

}  // namespace tarvo::testing
