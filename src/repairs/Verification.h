#pragma once
// After a fix, each option it ran judged again with the scan's own reading of its tables: did the
// repair take? The command line reports the result per option, the window adds a line for an option
// that still needs repair.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "repairs/Scan.h"

namespace tarvo::repairs {

enum class Verification {
    Verified,          // the scan finds nothing left to repair
    StillNeedsRepair,  // the scan still finds the broken state (its details say what)
    NotChecked,        // a reset with no broken state to find (USB records, network, check disk)
};

struct OptionVerification {
    int option = 0;
    Verification result = Verification::NotChecked;
    std::vector<std::wstring> details{};  // what still needs repair
};

// One entry per option of `options`, in their order. The program-files folder counts as verified when
// ProgramFilesDir holds exactly `inputs.programFilesFolder` (not checked when that is not given).
std::vector<OptionVerification> VerifyOptions(std::span<const int> options, const ScanInputs& inputs);

}  // namespace tarvo::repairs
