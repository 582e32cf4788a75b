#include "repairs/RunSession.h"

#include <algorithm>

#include "repairs/RepairSequence.h"
#include "repairs/SkipOnError.h"

namespace tarvo::repairs {

RunSession::RunSession(RunHost& host, registry::cRegistry& registry, Setup setup)
    : context_{host, registry, std::move(setup.windowsFolder), setup.launcher}, executor_(context_) {
    if (setup.stopRequested) executor_.StopWhen(std::move(setup.stopRequested));
    // Every change is journaled before it is made, so the run can be undone.
    if (setup.journalRoot.empty()) return;
    SYSTEMTIME startUtc{};
    GetSystemTime(&startUtc);
    context_.journal = &journal_.emplace(setup.journalRoot, startUtc);
}

void RunSession::Run(const StepExecutor::GroupRan& ran) noexcept {
    executor_.RunSequence(RepairSequence(), [&](const RunEntry& entry, const GroupTally& tally) {
        if (entry.option != kAlways && std::find(ranOptions_.begin(), ranOptions_.end(), entry.option) == ranOptions_.end()) {
            ranOptions_.push_back(entry.option);
        }
        if (ran) ran(entry, tally);
    });
}

void RunSession::Finish() noexcept {
    if (!journal_) return;
    SkipOnError([&] { journal_->Finish(executor_.Cancelled()); });
    context_.journal = nullptr;
    journal_.reset();
}

}  // namespace tarvo::repairs
