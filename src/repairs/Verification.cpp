#include "repairs/Verification.h"

#include <algorithm>

#include "repairs/ObservedValue.h"
#include "repairs/RepairKeys.h"
#include "repairs/RepairStep.h"

namespace tarvo::repairs {

namespace {

constexpr int kProgramFilesOption = 15;

OptionVerification ProgramFilesFolderVerification(const ScanInputs& inputs) {
    OptionVerification verification{kProgramFilesOption};
    if (!inputs.programFilesFolder) return verification;
    const ObservedValue seen = ObserveValue(kHklm, kCurrentVersion, L"ProgramFilesDir");
    if (seen.state == ObservedValue::State::Text && seen.text == *inputs.programFilesFolder) {
        verification.result = Verification::Verified;
        return verification;
    }
    verification.result = Verification::StillNeedsRepair;
    verification.details.push_back(ValuePathText(kHklm, kCurrentVersion, L"ProgramFilesDir") + L" is " +
                                   DescribeValue(seen) + L", should be \"" + *inputs.programFilesFolder + L"\"");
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
