#include "repairs/Verification.h"

#include <algorithm>

#include "repairs/RepairOptions.h"
#include "repairs/StepCheck.h"
#include "repairs/SystemRepairs.h"

namespace tarvo::repairs {

namespace {


// The row the fix wrote, read as the fix reads it: nothing left to change is verified.
OptionVerification ProgramFilesFolderVerification(const ScanInputs& inputs) {
    OptionVerification verification{kProgramFilesOption};
    if (!inputs.programFilesFolder) return verification;
    const StepCheck check = CheckStep(ProgramFilesFolderStep(*inputs.programFilesFolder), {});
    verification.result = check.changes.empty() ? Verification::Verified : Verification::StillNeedsRepair;
    verification.details = check.faults;
    return verification;
}

}  // namespace

std::vector<OptionVerification> VerifyOptions(std::span<const int> options, const ScanInputs& inputs) {
    std::vector<OptionVerification> verifications;
    if (options.empty()) return verifications;
    const std::vector<OptionFinding> findings = ScanOptions(inputs);
    for (int option : options) {
        if (option == kProgramFilesOption) {
            verifications.push_back(ProgramFilesFolderVerification(inputs));
            continue;
        }
        const auto finding = std::find_if(findings.begin(), findings.end(),
                                          [option](const OptionFinding& f) { return f.option == option; });
        OptionVerification verification{option};
        if (finding != findings.end() && finding->verdict == Verdict::Fine) verification.result = Verification::Verified;
        if (finding != findings.end() && finding->verdict == Verdict::NeedsRepair) {
            verification.result = Verification::StillNeedsRepair;
            verification.details = finding->details;
        }
        verifications.push_back(std::move(verification));
    }
    return verifications;
}

}  // namespace tarvo::repairs
