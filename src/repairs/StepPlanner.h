#pragma once
// The executor's plan mode: walks the same step tables as StepExecutor, reads the current state for
// each step, and says what the step would change, changing nothing. Registry rows give the current
// value against the target; a tree deletion counts the keys and values it would remove; file steps
// name the files they would delete; commands give the line that would start.
#include <optional>
#include <string>
#include <vector>

#include "repairs/RepairStep.h"

namespace tarvo::repairs {

struct PlanInputs {
    std::wstring windowsFolder;                      // without a trailing backslash; "" when unknown
    std::optional<std::wstring> programFilesFolder;  // what option 15 would write, if known
};

// One line per change the group would make, in the group's order; nothing when it would change
// nothing. The group's question is given as a line too ("asks first: ...").
std::vector<std::wstring> PlanGroup(const RepairGroup& group, const PlanInputs& inputs);

}  // namespace tarvo::repairs
