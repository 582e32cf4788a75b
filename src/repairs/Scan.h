#pragma once
// The scan: reads the machine, compares it with what the repairs would write, and changes nothing.
// Each option gets a verdict: "needs repair" when a broken state is found, "fine" when none is, and
// "informational" for the resets that have no broken state to detect (how many USB records are
// present, which commands would run, what the program-files folder is). A program-files folder that
// breaks the rules of a folder path (system::CheckProgramFilesFolder: a quote, a missing or removable
// drive, a device name...) needs repair.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::repairs {

enum class Verdict { Fine, NeedsRepair, Informational };

// "fine", "needs repair", "informational".
std::wstring_view VerdictText(Verdict verdict);

struct OptionFinding {
    int option = 0;  // CheckN, 1..18
    Verdict verdict = Verdict::Fine;
    std::vector<std::wstring> details;  // what was found, one line each, e.g. "HKLM\...\DisableTaskMgr is 1, should be 0 or absent"
    std::vector<std::wstring> plan;     // what a fix of this option would change (StepCheck), one line each
};

struct ScanInputs {
    std::wstring windowsFolder;                     // without a trailing backslash
    std::optional<std::wstring> programFilesFolder;  // the folder option 15 would write, if one is given
};

// One finding per option, 1 to 18 in number order. Only reads: keys are opened for query and
// enumeration, files are listed and sized.
std::vector<OptionFinding> ScanOptions(const ScanInputs& inputs);

// What every fix changes whatever its options (the groups that run in every run).
std::vector<std::wstring> PlanOfEveryRun(const ScanInputs& inputs);

bool AnyNeedsRepair(std::span<const OptionFinding> findings);

// The finding lines for a log: a verdict line per option, then its details indented and, unless the
// option is fine, its plan.
std::vector<std::wstring> FindingLines(std::span<const OptionFinding> findings,
                                       std::wstring_view (*optionTitle)(int option));

}  // namespace tarvo::repairs
