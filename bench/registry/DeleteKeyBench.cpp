// Deleting a generated tree of 10,000 keys with cRegistry::DeleteKey(true), which first grants
// Everyone full access to every key, against the platform's RegDeleteTreeW on an identical tree,
// inside the registry sandbox (GeneratedTree.h: every key holds a number and a text). Three shapes
// show whether the cost grows with depth: a bushy tree (fan-out 5, depth 6), a binary one (depth 13)
// and 100 chains of 100 keys (depth 100). Each sample builds its tree first, untimed. Target: at most
// 2 x.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "GeneratedTree.h"
#include "registry/cRegistry.h"
#include "support/BenchTools.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistrySandbox.h"
#include "support/SideBySide.h"

namespace {

using namespace tarvo;

constexpr int kWarmUp = 1;
constexpr int kRounds = 7;
constexpr double kTarget = 2.0;
constexpr bench::TreeShape kShapes[] = {bench::kBushyTree, {"fan-out 2, depth 13", 2, 1}, {"100 chains of 100", 100, 100}};

// Builds the tree, then times `remove`; a tree that is not built or not deleted ends the benchmark.
template <typename Remove>
double TimedDelete(const std::wstring& name, const bench::TreeShape& shape, Remove remove) {
    if (bench::BuildTree(name, shape) != bench::kKeys) {
        std::fprintf(stderr, "%s: the tree %ls was not built\n", shape.name, name.c_str());
        std::exit(1);
    }
    const bench::Clock::time_point began = bench::Clock::now();
    remove();
    const double ms = bench::MsSince(began);
    if (bench::Exists(name)) {
        std::fprintf(stderr, "%s: the tree %ls was not deleted\n", shape.name, name.c_str());
        std::exit(1);
    }
    return ms;
}

}  // namespace

int main() {
    const tarvo::testing::RegistrySandbox sandbox;
    tarvo::testing::RecordingMessageBoxes boxes;
    registry::cRegistry reg(boxes);
    reg.ClassKey(registry::RegistryRoot::CurrentUser);
    reg.SectionKey(L"Ours");

    for (const bench::TreeShape& shape : kShapes) {
        bench::Side ours("DeleteKey(true)", [&] { return TimedDelete(L"Ours", shape, [&] { reg.DeleteKey(true); }); });
        bench::Side platform("RegDeleteTreeW", [&] {
            return TimedDelete(L"Platform", shape, [] { RegDeleteTreeW(HKEY_CURRENT_USER, L"Platform"); });
        });
        std::printf("%s, %d keys\n", shape.name, bench::kKeys);
        bench::RunInTurns(ours, platform, kWarmUp, kRounds);
        bench::PrintComparison(ours, platform, "ms", kTarget);
        if (!boxes.Boxes().empty()) {
            std::fprintf(stderr, "%s: a message box was shown\n", shape.name);
            return 1;
        }
    }
    return 0;
}
