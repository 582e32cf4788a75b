// Deleting a generated tree of 10,000 keys (depth up to 6) with cRegistry::DeleteKey(true), which
// first grants Everyone full access to every key, against the platform's RegDeleteTreeW on an
// identical tree, in one run inside the registry sandbox. Prints both times and their ratio.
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
constexpr int kFanOut = 5;  // 5 + 25 + 125 + 625 + 3125 + 6095 of 15625: depth 6
constexpr int kRounds = 3;

// Builds the tree breadth first below `rootName`; every key holds one value. Returns the key count.
int BuildTree(const std::wstring& rootName) {
    std::vector<std::wstring> level{rootName};
    int made = 0;
    host::UniqueRegKey root;
    RegCreateKeyExW(HKEY_CURRENT_USER, rootName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, root.Put(), nullptr);
    while (made < kKeys && !level.empty()) {
        std::vector<std::wstring> next;
        for (const std::wstring& parent : level) {
            for (int child = 0; child < kFanOut && made < kKeys; ++child, ++made) {
                const std::wstring path = parent + L"\\K" + std::to_wstring(child);
                host::UniqueRegKey key;
                RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(),
                                nullptr);
                const DWORD data = static_cast<DWORD>(made);
                RegSetValueExW(key.Get(), L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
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

}  // namespace

int main() {
    const tarvo::testing::RegistrySandbox sandbox;
    tarvo::testing::RecordingMessageBoxes boxes;
    registry::cRegistry reg(boxes);
    reg.ClassKey(registry::RegistryRoot::CurrentUser);

    std::vector<double> ours;
    std::vector<double> platform;
    for (int round = 0; round < kRounds; ++round) {
        const int made = BuildTree(L"Ours") + BuildTree(L"Platform");
        reg.SectionKey(L"Ours");
        ours.push_back(Milliseconds([&] { reg.DeleteKey(true); }));
        platform.push_back(Milliseconds([] { RegDeleteTreeW(HKEY_CURRENT_USER, L"Platform"); }));
        if (made != 2 * kKeys || Exists(L"Ours") || Exists(L"Platform") || !boxes.Boxes().empty()) {
            std::fprintf(stderr, "round %d: a tree was not built or not deleted\n", round);
            return 1;
        }
    }
    std::sort(ours.begin(), ours.end());
    std::sort(platform.begin(), platform.end());
    const double oursMedian = ours[kRounds / 2];
    const double platformMedian = platform[kRounds / 2];
    std::printf("DeleteKey(true), %d keys:  %.1f ms (median of %d)\n", kKeys, oursMedian, kRounds);
    std::printf("RegDeleteTreeW, %d keys:   %.1f ms (median of %d)\n", kKeys, platformMedian, kRounds);
    std::printf("ratio: %.2f (target: at most 3)\n", oursMedian / platformMedian);
    return 0;
}
