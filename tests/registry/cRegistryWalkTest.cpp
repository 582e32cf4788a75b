// The subtree walks on a hostile registry: a link out of the tree, deep nesting, keys
// that stay unreadable, subkey entries that cannot be read, missing keys, long walks.
#include <gtest/gtest.h>

#include "DaclTestSupport.h"
#include "RegistryTestSupport.h"
#include "registry/KeyTreeWalk.h"
#include "support/RegistryLinkKey.h"

using namespace tarvo;
using namespace tarvo::testing;

namespace {

class Walks : public RegistryTest {
protected:
    Strings Listing(const std::wstring& path, bool* complete = nullptr) {
        Strings sections;
        std::int32_t count = 0;
        Address(kUserRoot, path);
        const bool listed = reg_.EnumerateSections(sections, count, true);
        if (complete) *complete = listed;
        return sections;
    }
    // The run's hooks: what the run would log, and how often the window was kept alive.
    registry::cRegistry::RunHooks Hooks() {
        return {[this](const std::wstring& line) { logged_.push_back(line); }, [this] { ++keptAlive_; }};
    }
    Strings logged_;
    int keptAlive_ = 0;
};

TEST_F(Walks, ALinkOutOfTheTreeGoesAndItsTargetIsNeitherUnlockedNorTouched) {
    WriteString(kUser, L"Victim\\Inner", L"v", L"kept");
    SetKeyDacl(kUser, L"Victim", L"D:P(A;OICI;KA;;;BA)(A;OICI;KR;;;WD)");
    const std::vector<BYTE> victimSecurity = KeyDacl(kUser, L"Victim");
    ASSERT_FALSE(victimSecurity.empty());
    WriteKey(kUser, L"Enum\\USBSTOR\\Disk");
    const RegistryLinkKey inside(kUser, L"Enum\\USBSTOR\\Disk\\Out", L"Victim");
    const RegistryLinkKey whole(kUser, L"Enum\\Whole", L"Victim");  // the key to delete is the link itself

    for (const wchar_t* path : {L"Enum\\USBSTOR", L"Enum\\Whole"}) {
        Address(kUserRoot, path);
        EXPECT_TRUE(reg_.DeleteKey(true)) << path;
        EXPECT_FALSE(RawKeyExists(kUser, path)) << path;  // a link left behind would open its target
    }
    EXPECT_EQ(KeyDacl(kUser, L"Victim"), victimSecurity);
    EXPECT_EQ(StoredOrFail(kUser, L"Victim\\Inner", L"v").data.size(), 10u);  // "kept" and its NUL
}

TEST_F(Walks, ATreeNestedBeyondTheBoundFailsCleanly) {
    std::wstring path = L"Deep";
    registry::UniqueRegKey key;
    ASSERT_EQ(RegCreateKeyExW(kUser, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr), 0);
    for (int level = 1; level <= registry::kMaxKeyDepth + 2; ++level) {
        registry::UniqueRegKey child;
        if (RegCreateKeyExW(key.Get(), L"K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, child.Put(), nullptr) != 0) {
            GTEST_SKIP() << "this registry does not nest keys deeper than " << level;
        }
        key = std::move(child);
    }
    key.Reset();
    bool complete = true;
    EXPECT_EQ(Listing(L"Deep", &complete).size(), static_cast<std::size_t>(registry::kMaxKeyDepth + 1));
    EXPECT_FALSE(complete);
    const registry::cRegistry::RunHooksScope run(reg_, Hooks());
    Address(kUserRoot, L"Deep");
    EXPECT_FALSE(reg_.DeleteKey(true));
    EXPECT_TRUE(RawKeyExists(kUser, L"Deep"));
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_TRUE(logged_[0].ends_with(L"(nested deeper than 512 levels)")) << logged_[0];
}

TEST_F(Walks, InARunEachUnreadableKeyIsLoggedAndOnlyTheFirstShowsTheBox) {
    for (const wchar_t* path : {L"K\\L1\\Sub", L"K\\L2\\Sub", L"K\\Open"}) WriteKey(kUser, path);
    // Denying the administrators: the Everyone grant cannot lift that.
    const KeyLock first(kUser, L"K\\L1", kAdministratorsSid);
    const KeyLock second(kUser, L"K\\L2", kAdministratorsSid);
    {
        const registry::cRegistry::RunHooksScope run(reg_, Hooks());
        Address(kUserRoot, L"K");
        EXPECT_FALSE(reg_.DeleteKey(true));
        EXPECT_FALSE(reg_.DeleteKey(true));  // the same run: still one box
    }
    EXPECT_EQ(boxes_.Texts(), Strings{L"Error opening key."});
    EXPECT_EQ(logged_.size(), 4u);  // each key in each delete; the line's text is the repair run's test
    EXPECT_FALSE(RawKeyExists(kUser, L"K\\Open"));
    // Outside a run: one box per key, as before.
    Address(kUserRoot, L"K");
    reg_.DeleteKey(true);
    EXPECT_EQ(boxes_.Boxes().size(), 3u);
}

TEST_F(Walks, ASubkeyEntryThatCannotBeReadIsSkippedAndTheWalkGoesOn) {
    // A name of 256 characters (Wine allows it, Windows does not) cannot be listed into a key name.
    const std::wstring tooLong(256, L'm');
    registry::UniqueRegKey odd;
    if (RegCreateKeyExW(kUser, (L"K\\" + tooLong).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, odd.Put(),
                        nullptr) != 0) {
        GTEST_SKIP() << "this registry refuses key names of 256 characters";
    }
    odd.Reset();
    for (const wchar_t* path : {L"K\\A", L"K\\Z"}) WriteKey(kUser, path);
    bool complete = true;
    EXPECT_EQ(Listing(L"K", &complete), (Strings{L"K", L"K\\A", L"K\\Z"}));
    EXPECT_FALSE(complete);
    Address(kUserRoot, L"K");
    EXPECT_FALSE(reg_.DeleteKey(true));  // the odd key stays, and so does K
    EXPECT_FALSE(RawKeyExists(kUser, L"K\\Z"));
    EXPECT_TRUE(RawKeyExists(kUser, L"K"));
}

TEST_F(Walks, ADeleteOrListingOfAMissingKeyCreatesNothing) {
    Address(kUserRoot, L"Missing\\Parent\\K");
    EXPECT_FALSE(reg_.DeleteKey(true));
    EXPECT_EQ(Listing(L"Gone\\K"), Strings{L"Gone\\K"});
    EXPECT_FALSE(RawKeyExists(kUser, L"Missing"));
    EXPECT_FALSE(RawKeyExists(kUser, L"Gone"));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(Walks, ALongWalkKeepsTheRunsWindowAlive) {
    constexpr int kKeys = 3 * registry::KeyTreeWalk::kKeysPerKeepAlive + 1;
    for (int i = 0; i < kKeys; ++i) WriteKey(kUser, L"Big\\K" + std::to_wstring(i));
    {
        const registry::cRegistry::RunHooksScope run(reg_, Hooks());
        Address(kUserRoot, L"Big");
        EXPECT_TRUE(reg_.DeleteKey(true));
    }
    EXPECT_EQ(keptAlive_, 3);
    EXPECT_TRUE(logged_.empty());
}

}  // namespace
