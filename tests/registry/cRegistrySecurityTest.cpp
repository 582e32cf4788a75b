// Granting access to keys through cRegistry: the unlock before a deletion, the events, the entry
// written to the key, and the failures.
#include <gtest/gtest.h>

#include <algorithm>

#include "DaclTestSupport.h"
#include "RegistryTestSupport.h"

using namespace tarvo;
using namespace tarvo::testing;

namespace {

std::wstring Done(const std::wstring& path) { return L"The Key: " + path + L" permissions were changed successfully."; }

class KeyGrants : public RegistryTest {
protected:
    void SetUp() override {
        reg_.eNComplete([this](const std::wstring& task) { completed_.push_back(task); });
        reg_.eNErrorCond([this](const std::wstring& routine, const std::wstring& error) {
            errors_.push_back(routine + L":" + error);
        });
    }

    Strings completed_;
    Strings errors_;
};

TEST_F(KeyGrants, DeleteKeyGrantsEveryoneFullInheritedAccessOnceInPostOrderBeforeItsRootCheck) {
    // The parent refuses full access, so the final delete cannot be issued and the grants stay visible.
    for (const wchar_t* path : {L"P\\K\\A\\A1", L"P\\K\\B"}) WriteKey(kUser, path);
    const KeyLock parent(kUser, L"P");
    Address(kUserRoot, L"P\\K");
    EXPECT_FALSE(reg_.DeleteKey(true));
    EXPECT_EQ(completed_, (Strings{Done(L"P\\K"), Done(L"P\\K\\A\\A1"), Done(L"P\\K\\A"), Done(L"P\\K\\B")}));
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(RawKeyExists(kUser, L"P\\K\\A"));  // the subkeys went, deepest first
    EXPECT_TRUE(boxes_.Boxes().empty());
    reg_.DeleteKey(true);
    reg_.DeleteKey(true);  // repeated unlocks still leave one entry
    const Strings entries = KeyEntries(kUser, L"P\\K");
    EXPECT_EQ(std::count(entries.begin(), entries.end(), kEveryoneFull), 1);
}

TEST_F(KeyGrants, EveryKeyOfTheTreeGetsTheEveryoneEntry) {
    for (const wchar_t* path : {L"K\\A", L"K\\B"}) WriteKey(kUser, path);
    SetKeyDacl(kUser, L"K\\A", L"D:(A;;0x1;;;WD)(A;;KA;;;BA)");
    EXPECT_FALSE(reg_.KeySecurity(kUserRoot, L"Missing", L"everyone", KEY_ALL_ACCESS, 0, 0x13, false));
    Address(kUserRoot, L"K");
    EXPECT_TRUE(reg_.KeySecurity(kUserRoot, L"ignored", L"everyone", KEY_ALL_ACCESS, 0, 0x13, true));
    EXPECT_EQ(completed_, (Strings{Done(L"K"), Done(L"K\\A"), Done(L"K\\B")}));
    // Everyone's old read entry is replaced; the administrators' entry stays before it.
    EXPECT_EQ(KeyEntries(kUser, L"K\\A"), (Strings{L"A;0x0;0xf003f;S-1-5-32-544", kEveryoneFull}));
    const Strings k = KeyEntries(kUser, L"K");
    EXPECT_EQ(std::count(k.begin(), k.end(), kEveryoneFull), 1);
}

TEST_F(KeyGrants, ALockedTreeIsUnlockedAndDeleted) {
    for (const wchar_t* path : {L"Locked\\Inner\\Deep", L"Locked\\Other", L"Kept"}) WriteKey(kUser, path);
    const KeyLock inner(kUser, L"Locked\\Inner");
    const KeyLock top(kUser, L"Locked");
    Address(kUserRoot, L"Locked");
    const auto rootKeys = [] {  // the sandbox root is readable even when its subkeys are locked
        std::vector<std::wstring> names;
        wchar_t name[256];
        for (DWORD i = 0; RegEnumKeyW(kUser, i, name, 256) == ERROR_SUCCESS; ++i) names.emplace_back(name);
        std::sort(names.begin(), names.end());
        return names;
    };
    reg_.DeleteKey(false);  // without the unlock the tree stays
    EXPECT_EQ(rootKeys(), (Strings{L"Kept", L"Locked"}));
    reg_.DeleteKey(true);
    EXPECT_EQ(rootKeys(), (Strings{L"Kept"}));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(KeyGrants, ProtectionSurvivesOnARealKeyAndTypeTwoRemovesTheAccountsExplicitEntries) {
    WriteKey(kUser, L"P");
    SetKeyDacl(kUser, L"P", L"D:P(A;;KA;;;WD)(A;;KA;;;BA)(D;;0x2;;;WD)");
    ASSERT_TRUE(reg_.NTFS_Key(kUser, L"P", L"everyone", KEY_READ, 2, 0));
    std::vector<BYTE> descriptor = KeyDacl(kUser, L"P");
    ASSERT_FALSE(descriptor.empty());
    EXPECT_TRUE(DaclControl(descriptor.data()) & SE_DACL_PROTECTED);
    EXPECT_EQ(DaclEntries(descriptor.data()), (Strings{L"A;0x0;0xf003f;S-1-5-32-544"}));
    EXPECT_EQ(completed_, (Strings{Done(L"P")}));
}

TEST_F(KeyGrants, FailuresReturnFalseWithOrWithoutSubscribers) {
    // A missing key or an unknown account: no event at all.
    EXPECT_FALSE(reg_.NTFS_Key(kUser, L"Missing", L"everyone", KEY_ALL_ACCESS, 0, 0x13));
    WriteKey(kUser, L"K");
    EXPECT_FALSE(reg_.NTFS_Key(kUser, L"K", L"no such account here", KEY_ALL_ACCESS, 0, 0x13));
    EXPECT_TRUE(completed_.empty());
    EXPECT_TRUE(errors_.empty());
    // Entry flags or type beyond a byte are a runtime failure, reported by name.
    EXPECT_FALSE(reg_.NTFS_Key(kUser, L"K", L"everyone", KEY_ALL_ACCESS, 256, 0));
    EXPECT_FALSE(reg_.NTFS_Key(kUser, L"K", L"everyone", KEY_ALL_ACCESS, 0, 0x113));
    // Through KeySecurity too: never cut down to a valid entry.
    EXPECT_FALSE(reg_.KeySecurity(kUserRoot, L"K", L"everyone", KEY_ALL_ACCESS, 0, 0x113, false));
    EXPECT_FALSE(reg_.KeySecurity(kUserRoot, L"K", L"everyone", KEY_ALL_ACCESS, 0x100, 0x13, false));
    ASSERT_EQ(errors_.size(), 4u);
    for (const std::wstring& error : errors_) EXPECT_TRUE(error.starts_with(L"NTFS_Key:")) << error;
    EXPECT_TRUE(completed_.empty());
    const Strings entries = KeyEntries(kUser, L"K");
    EXPECT_EQ(std::count(entries.begin(), entries.end(), kEveryoneFull), 0);
    registry::cRegistry plain(boxes_);  // no subscriber is needed, for success or failure
    EXPECT_TRUE(plain.NTFS_Key(kUser, L"K", L"everyone", KEY_ALL_ACCESS, 0, 0x13));
    EXPECT_FALSE(plain.NTFS_Key(kUser, L"K", L"everyone", KEY_ALL_ACCESS, 300, 0x13));
}

}  // namespace
