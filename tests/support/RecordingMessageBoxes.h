#pragma once
// A message-box seam for tests: records every box that would be shown and answers with scripted
// buttons (in order; IDOK once the script runs out).
#include <deque>
#include <string>
#include <vector>

#include "host/MessageBoxes.h"

namespace tarvo::testing {

class RecordingMessageBoxes final : public host::MessageBoxes {
public:
    struct Shown {
        std::wstring text;
        std::wstring title;
        UINT style = 0;
    };

    int Show(HWND owner, const std::wstring& text, const std::wstring& title, UINT style) override;

    // The answers for the next boxes, first in first out.
    void Answer(int button) { answers_.push_back(button); }

    const std::vector<Shown>& Boxes() const { return shown_; }
    // The texts of the boxes shown, in order.
    std::vector<std::wstring> Texts() const;

private:
    std::vector<Shown> shown_;
    std::deque<int> answers_;
};

}  // namespace tarvo::testing
