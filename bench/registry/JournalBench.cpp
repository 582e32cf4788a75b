// What the journal costs a tree delete: the repair step that deletes a key tree with its unlock and
// journals it first (the whole tree read into a snapshot, written and flushed as a data file, the
// manifest records, then the same open keys unlocked and deleted) against cRegistry::DeleteKey(true)
// alone, on identical generated trees of 10,000 keys (depth up to 6) in the registry sandbox. Each
// sample builds its tree first, untimed. Target: at most 1.5 x.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "GeneratedTree.h"
#include "journal/RunJournal.h"
#include "registry/cRegistry.h"
#include "repairs/StepExecutor.h"
#include "support/BenchTools.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistrySandbox.h"
#include "support/SideBySide.h"
#include "support/TempFolder.h"

namespace {

using namespace tarvo;

constexpr int kWarmUp = 1;
constexpr int kRounds = 11;
constexpr double kTarget = 1.5;

void BuildOrExit(const std::wstring& name) {
    if (bench::BuildTree(name) == bench::kKeys) return;
    std::fprintf(stderr, "the tree %ls was not built\n", name.c_str());
    std::exit(1);
}

}  // namespace

int main() {
    const tarvo::testing::RegistrySandbox sandbox;
    const tarvo::testing::TempFolder journalRoot;
    tarvo::testing::RecordingMessageBoxes boxes;
    registry::cRegistry reg(boxes);
    tarvo::testing::RecordingRunHost host;
    constexpr repairs::RepairStep kDelete[] = {repairs::DeleteKeyTree(repairs::kHkcu, L"Journaled")};
    const repairs::RepairGroup group{L"Journaled delete", kDelete};
    int runs = 0;

    bench::Side journaled("DeleteKey(true) with snapshot+journal", [&] {
        BuildOrExit(L"Journaled");
        SYSTEMTIME start{};
        GetSystemTime(&start);
        start.wYear = static_cast<WORD>(2000 + runs++);  // a folder of its own per sample
        journal::RunJournal journal(journalRoot.Path(), start);
        repairs::RunContext context{host, reg, {}, nullptr, &journal};
        const bench::Clock::time_point began = bench::Clock::now();
        repairs::StepExecutor(context).RunGroup(group);
        const double ms = bench::MsSince(began);
        if (bench::Exists(L"Journaled") || journal.Failed() || !host.trace.empty()) {
            std::fprintf(stderr, "the journaled tree was not deleted or the journal failed\n");
            std::exit(1);
        }
        return ms;
    });
    bench::Side plain("DeleteKey(true) without journal", [&] {
        BuildOrExit(L"Plain");
        reg.ClassKey(registry::RegistryRoot::CurrentUser);
        reg.SectionKey(L"Plain");
        const bench::Clock::time_point began = bench::Clock::now();
        reg.DeleteKey(true);
        const double ms = bench::MsSince(began);
        if (bench::Exists(L"Plain")) {
            std::fprintf(stderr, "the plain tree was not deleted\n");
            std::exit(1);
        }
        return ms;
    });
    std::printf("%d keys, fan-out 5, every key a number and a text\n", bench::kKeys);
    bench::RunInTurns(journaled, plain, kWarmUp, kRounds);
    bench::PrintComparison(journaled, plain, "ms", kTarget);
    return 0;
}
