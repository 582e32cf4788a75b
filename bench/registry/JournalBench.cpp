// What the journal costs a tree delete: the repair step that deletes a key tree with its unlock and
// journals it first (the whole tree read into a snapshot, written and flushed as a data file, the
// manifest records, then the same open keys unlocked and deleted) against cRegistry::DeleteKey(true) alone, on identical generated trees of 10,000 keys
// (depth up to 6) in the registry sandbox. One warm-up round, then interleaved rounds; prints min,
// median and max of each and the ratio of the medians. Target: at most 1.5.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GeneratedTree.h"
#include "journal/RunJournal.h"
#include "registry/cRegistry.h"
#include "repairs/StepExecutor.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"

namespace {

using namespace tarvo;

constexpr int kRounds = 11;
constexpr double kTarget = 1.5;

}  // namespace

int main() {
    const tarvo::testing::RegistrySandbox sandbox;
    const tarvo::testing::TempFolder journalRoot;
    tarvo::testing::RecordingMessageBoxes boxes;
    registry::cRegistry reg(boxes);
    tarvo::testing::RecordingRunHost host;
    constexpr repairs::RepairStep kDelete[] = {repairs::DeleteKeyTree(repairs::kHkcu, L"Journaled")};
    const repairs::RepairGroup group{L"Journaled delete", kDelete};

    std::vector<double> plain;
    std::vector<double> journaled;
    for (int round = 0; round <= kRounds; ++round) {  // round 0 warms up
        if (bench::BuildTree(L"Plain") != bench::kKeys || bench::BuildTree(L"Journaled") != bench::kKeys) {
            std::fprintf(stderr, "round %d: a tree was not built\n", round);
            return 1;
        }
        SYSTEMTIME start{};
        GetSystemTime(&start);
        start.wYear = static_cast<WORD>(2000 + round);  // a folder of its own per round
        journal::RunJournal journal(journalRoot.Path(), start);
        repairs::RunContext context{host, reg, {}, nullptr, &journal};
        // Alternate which goes first, so neither always meets a warmer registry.
        const auto runPlain = [&] {
            reg.ClassKey(registry::RegistryRoot::CurrentUser);
            reg.SectionKey(L"Plain");
            return bench::Milliseconds([&] { reg.DeleteKey(true); });
        };
        const auto runJournaled = [&] { return bench::Milliseconds([&] { repairs::StepExecutor(context).RunGroup(group); }); };
        double plainMs = 0;
        double journaledMs = 0;
        if (round % 2) {
            plainMs = runPlain();
            journaledMs = runJournaled();
        } else {
            journaledMs = runJournaled();
            plainMs = runPlain();
        }
        if (bench::Exists(L"Plain") || bench::Exists(L"Journaled") || journal.Failed() || !host.trace.empty()) {
            std::fprintf(stderr, "round %d: a tree was not deleted or the journal failed\n", round);
            return 1;
        }
        if (round == 0) continue;
        plain.push_back(plainMs);
        journaled.push_back(journaledMs);
    }
    const bench::Spread p = bench::SpreadOf(plain);
    const bench::Spread j = bench::SpreadOf(journaled);
    std::printf("%d keys, %d rounds after a warm-up, ms          min   median      max\n", bench::kKeys, kRounds);
    std::printf("DeleteKey(true) without journal        %8.1f %8.1f %8.1f\n", p.min, p.median, p.max);
    std::printf("DeleteKey(true) with snapshot+journal  %8.1f %8.1f %8.1f\n", j.min, j.median, j.max);
    const double ratio = j.median / p.median;
    std::printf("ratio of medians: %.2f (target: at most %.1f): %s\n", ratio, kTarget, ratio <= kTarget ? "met" : "NOT met");
    return 0;
}
