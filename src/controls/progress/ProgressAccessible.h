#pragma once
// What screen readers see of XP_ProgressBar: a progress bar whose value is the caption it draws
// ("100 %"), read only.
#include "controls/AccessibleControl.h"
#include "controls/progress/ProgressModel.h"

namespace tarvo::controls {

class ProgressAccessible final : public AccessibleFacts {
public:
    explicit ProgressAccessible(const ProgressModel& model) : model_(model) {}
    long Role() const override { return ROLE_SYSTEM_PROGRESSBAR; }
    long State(long standardState) const override { return standardState | STATE_SYSTEM_READONLY; }
    std::optional<std::wstring> Value() const override;

private:
    const ProgressModel& model_;
};

}  // namespace tarvo::controls
