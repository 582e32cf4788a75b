// Deleting a generated tree of 10,000 keys with cRegistry::DeleteKey(true), which first grants
// Everyone full access to every key, against the platform's RegDeleteTreeW on an identical tree,
// inside the registry sandbox. Three shapes show whether the cost grows with depth: a bushy tree
// (fan-out 5, depth 6), a binary one (depth 13) and 100 chains of 100 keys (depth 100). Each round
// builds both trees and deletes them, the two sides in alternating order; the first round is a
// warm-up. Prints min/median/max of each side, the ratio of the medians and the per-round ratios.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "host/UniqueHandle.h"
#include "registry/cRegistry.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistrySandbox.h"

namespace {

using namespace tarvo;

constexpr int kKeys = 10000;
constexpr int kRounds = 7;  // after one warm-up round

struct Shape {
    const char* name;
    int fanOut;       // children per key, breadth first
    int chainLength;  // each child starts a chain this long (1: a plain tree)
};
constexpr Shape kShapes[] = {{"fan-out 5, depth 6", 5, 1}, {"fan-out 2, depth 13", 2, 1}, {"100 chains of 100", 100, 100}};

host::UniqueRegKey CreateBelow(HKEY parent, const std::wstring& name) {
    host::UniqueRegKey key;
    RegCreateKeyExW(parent, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr);
    return key;
}

// Builds the shape below HKCU\`rootName`; every key holds one value. Returns the key count.
int BuildTree(const std::wstring& rootName, const Shape& shape) {
    std::vector<std::wstring> level{rootName};
    int made = 0;
    CreateBelow(HKEY_CURRENT_USER, rootName);
    while (made < kKeys && !level.empty()) {
        std::vector<std::wstring> next;
        for (const std::wstring& parent : level) {
            for (int child = 0; child < shape.fanOut && made < kKeys; ++child) {
                std::wstring path = parent + L"\\K" + std::to_wstring(child);
                host::UniqueRegKey key = CreateBelow(HKEY_CURRENT_USER, path);
                for (int link = 0;; ++link) {
                    const DWORD data = static_cast<DWORD>(made++);
                    RegSetValueExW(key.Get(), L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
                    if (link + 1 >= shape.chainLength || made >= kKeys) break;
                    key = CreateBelow(key.Get(), L"C");
                    path += L"\\C";
                }
                next.push_back(path);
            }
        }
        level = std::move(next);
    }
    return made;
}

template <typename Action>
double Milliseconds(Action action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool Exists(const std::wstring& path) {
    host::UniqueRegKey key;
    return RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, key.Put()) == ERROR_SUCCESS;
}

struct Spread {
    double min, median, max;
};
Spread SpreadOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

}  // namespace

int main() {
    const tarvo::testing::RegistrySandbox sandbox;
    tarvo::testing::RecordingMessageBoxes boxes;
    registry::cRegistry reg(boxes);
    reg.ClassKey(registry::RegistryRoot::CurrentUser);
    reg.SectionKey(L"Ours");

    for (const Shape& shape : kShapes) {
        std::vector<double> ours;
        std::vector<double> platform;
        for (int round = 0; round <= kRounds; ++round) {
            if (BuildTree(L"Ours", shape) != kKeys || BuildTree(L"Platform", shape) != kKeys) {
                std::fprintf(stderr, "%s, round %d: a tree was not built\n", shape.name, round);
                return 1;
            }
            const auto deleteOurs = [&] { return Milliseconds([&] { reg.DeleteKey(true); }); };
            const auto deletePlatform = [] { return Milliseconds([] { RegDeleteTreeW(HKEY_CURRENT_USER, L"Platform"); }); };
            double oursMs = 0;
            double platformMs = 0;
            if (round % 2 == 0) {
                oursMs = deleteOurs();
                platformMs = deletePlatform();
            } else {
                platformMs = deletePlatform();
                oursMs = deleteOurs();
            }
            if (Exists(L"Ours") || Exists(L"Platform") || !boxes.Boxes().empty()) {
                std::fprintf(stderr, "%s, round %d: a tree was not deleted\n", shape.name, round);
                return 1;
            }
            if (round == 0) continue;  // warm-up
            ours.push_back(oursMs);
            platform.push_back(platformMs);
        }
        std::vector<double> ratios;
        for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / platform[i]);
        const Spread r = SpreadOf(ratios);
        const Spread o = SpreadOf(ours);
        const Spread p = SpreadOf(platform);
        std::printf("%s, %d keys, %d rounds (min/median/max ms)\n", shape.name, kKeys, kRounds);
        std::printf("  DeleteKey(true): %7.1f %7.1f %7.1f\n", o.min, o.median, o.max);
        std::printf("  RegDeleteTreeW:  %7.1f %7.1f %7.1f\n", p.min, p.median, p.max);
        std::printf("  ratio of medians: %.2f; per round min/median/max: %.2f %.2f %.2f (target: at most 2.0)\n",
                    o.median / p.median, r.min, r.median, r.max);
    }
    return 0;
}
