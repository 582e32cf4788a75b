#pragma once
// The one reading of a step's target: what the step would change on the machine as it stands. The
// executor makes the changes it lists (none: the target is already as wanted), the plan shows their
// lines and the scan takes its faults as an option's findings, so plan, scan and fix cannot disagree.
// A fault is always also a change: what the scan finds broken, a fix changes.
#include <optional>
#include <string>
#include <vector>

#include "host/Variant.h"
#include "repairs/RepairStep.h"

namespace tarvo::repairs {

struct CheckInputs {
    std::wstring windowsFolder;                      // without a trailing backslash; "" when unknown
    std::optional<std::wstring> programFilesFolder;  // what SetProgramFilesFolder would write, if known
    bool countTrees = true;  // false: a tree deletion's line leaves out its counts (a walk of the whole tree)
};

// One change: what the fix names when it fails (a key, a file, a command) and the plan's line.
struct PendingChange {
    std::wstring target;
    std::wstring line;  // "would set <value>: 1 -> 0", "would delete ...", "would create ...", "would run ..."
};

struct StepCheck {
    std::vector<PendingChange> changes;  // in the order the fix makes them
    std::vector<std::wstring> faults;    // "<value> is 1, should be 0 or absent", an empty driver file...
    bool judged = false;                 // the step has a broken state to look for
};

// Steps that change nothing on the machine (lines, the question, progress, object properties) list
// nothing and are not judged.
StepCheck CheckStep(const RepairStep& step, const CheckInputs& inputs);

// The datum of a Set row.
host::Variant Datum(const RepairStep& step);

// What a StartCommand or Associate step starts: a program of W\system32 and its arguments as written.
struct StepCommand {
    std::wstring program;
    std::wstring arguments;
};
StepCommand CommandOf(const RepairStep& step);

}  // namespace tarvo::repairs
