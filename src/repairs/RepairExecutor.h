#pragma once
// Runs a repair table through the window's registry object under the skip-on-error policy.
#include <span>
#include <string>

#include "registry/cRegistry.h"
#include "repairs/RegistryAction.h"

namespace tarvo::repairs {

// What a table reports back to the run: log lines and progress steps.
class RunReporter {
public:
    virtual ~RunReporter() = default;
    virtual void AddLogLine(const std::wstring& text) = 0;
    virtual void ProgressStep() = 0;
};

// For each row in order: sets the registry object's properties the row needs (root, value type of a
// set, key, value name), performs the operation, then the progress step the row asks for. A row that
// fails is skipped without a trace and the next row runs; the progress step after it still happens.
void RunActions(std::span<const RegistryAction> actions, registry::cRegistry& registry, RunReporter& reporter) noexcept;

// One row, failures propagating (RunActions applies the policy around it).
void ApplyAction(const RegistryAction& action, registry::cRegistry& registry, RunReporter& reporter);

}  // namespace tarvo::repairs
