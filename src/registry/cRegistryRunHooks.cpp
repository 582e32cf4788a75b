// cRegistry: what a repair run lends the object (its log and the window's keep-alive), and how the
// walks report a key they cannot read.
#include <utility>

#include "registry/RegistryReportText.h"
#include "registry/cRegistry.h"

namespace tarvo::registry {

cRegistry::RunHooksScope::RunHooksScope(cRegistry& registry, RunHooks hooks)
    : registry_(registry), previous_(std::exchange(registry.runHooks_, std::move(hooks))),
      previousBoxShown_(std::exchange(registry.runBoxShown_, false)) {}

cRegistry::RunHooksScope::~RunHooksScope() {
    registry_.runHooks_ = std::move(previous_);
    registry_.runBoxShown_ = previousBoxShown_;
}

void cRegistry::ReportToRunLog(const std::wstring& line) const {
    if (runHooks_.logLine) runHooks_.logLine(line);
}

void cRegistry::ReportUnreadableKey(RegistryRoot root, const std::wstring& path, LSTATUS status) {
    if (!runHooks_.logLine) {
        ShowListingError(L"Error opening key.");
        return;
    }
    ReportToRunLog(L"Error opening key: " + KeyDisplayPath(root, path) + L" (" + ErrorText(status) + L")");
    if (std::exchange(runBoxShown_, true)) return;
    ShowListingError(L"Error opening key.");
}

}  // namespace tarvo::registry
