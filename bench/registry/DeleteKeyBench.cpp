// Deleting a generated tree of 10,000 keys with cRegistry::DeleteKey(true), which first grants
// Everyone full access to every key, against the platform's RegDeleteTreeW on an identical tree,
// inside the registry sandbox (GeneratedTree.h: every key holds a number and a text). Three shapes
// show whether the cost grows with depth: a bushy tree (fan-out 5, depth 6), a binary one (depth 13)
// and 100 chains of 100 keys (depth 100). Each round
// builds both trees and deletes them, the two sides in alternating order; the first round is a
// warm-up. Prints min/median/max of each side, the ratio of the medians and the per-round ratios.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GeneratedTree.h"
#include "registry/cRegistry.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistrySandbox.h"

namespace {

using namespace tarvo;

constexpr int kRounds = 7;  // after one warm-up round
constexpr bench::TreeShape kShapes[] = {bench::kBushyTree, {"fan-out 2, depth 13", 2, 1}, {"100 chains of 100", 100, 100}};

}  // namespace

int main() {
    const tarvo::testing::RegistrySandbox sandbox;
    tarvo::testing::RecordingMessageBoxes boxes;
    registry::cRegistry reg(boxes);
    reg.ClassKey(registry::RegistryRoot::CurrentUser);
    reg.SectionKey(L"Ours");

    for (const bench::TreeShape& shape : kShapes) {
        std::vector<double> ours;
        std::vector<double> platform;
        for (int round = 0; round <= kRounds; ++round) {
            if (bench::BuildTree(L"Ours", shape) != bench::kKeys || bench::BuildTree(L"Platform", shape) != bench::kKeys) {
                std::fprintf(stderr, "%s, round %d: a tree was not built\n", shape.name, round);
                return 1;
            }
            const auto deleteOurs = [&] { return bench::Milliseconds([&] { reg.DeleteKey(true); }); };
            const auto deletePlatform = [] { return bench::Milliseconds([] { RegDeleteTreeW(HKEY_CURRENT_USER, L"Platform"); }); };
            double oursMs = 0;
            double platformMs = 0;
            if (round % 2 == 0) {
                oursMs = deleteOurs();
                platformMs = deletePlatform();
            } else {
                platformMs = deletePlatform();
                oursMs = deleteOurs();
            }
            if (bench::Exists(L"Ours") || bench::Exists(L"Platform") || !boxes.Boxes().empty()) {
                std::fprintf(stderr, "%s, round %d: a tree was not deleted\n", shape.name, round);
                return 1;
            }
            if (round == 0) continue;  // warm-up
            ours.push_back(oursMs);
            platform.push_back(platformMs);
        }
        std::vector<double> ratios;
        for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / platform[i]);
        const bench::Spread r = bench::SpreadOf(ratios);
        const bench::Spread o = bench::SpreadOf(ours);
        const bench::Spread p = bench::SpreadOf(platform);
        std::printf("%s, %d keys, %d rounds (min/median/max ms)\n", shape.name, bench::kKeys, kRounds);
        std::printf("  DeleteKey(true): %7.1f %7.1f %7.1f\n", o.min, o.median, o.max);
        std::printf("  RegDeleteTreeW:  %7.1f %7.1f %7.1f\n", p.min, p.median, p.max);
        std::printf("  ratio of medians: %.2f; per round min/median/max: %.2f %.2f %.2f (target: at most 2.0)\n",
                    o.median / p.median, r.min, r.median, r.max);
    }
    return 0;
}
