// Creating, deleting, enumerating and listing keys through cRegistry against the sandboxed registry.
#include <gtest/gtest.h>

#include <algorithm>

#include "RegistryTestSupport.h"
#include "host/AppIdentity.h"

using namespace tarvo;
using namespace tarvo::testing;
using registry::RegistryRoot;

namespace {

using Strings = std::vector<std::wstring>;

using Keys = RegistryTest;

TEST_F(Keys, CreateKeyMakesEveryMissingComponentAndKeyExistsNeverRaises) {
    Address(RegistryRoot::LocalMachine, L"Software\\A\\B\\C");
    EXPECT_FALSE(reg_.KeyExists());
    EXPECT_TRUE(reg_.CreateKey());
    EXPECT_TRUE(RawKeyExists(HKEY_LOCAL_MACHINE, L"Software\\A\\B\\C"));
    EXPECT_TRUE(reg_.KeyExists());
    EXPECT_TRUE(reg_.CreateKey());  // an existing key is fine

    Address(RegistryRoot::None, L"Software\\A");
    EXPECT_FALSE(reg_.KeyExists());
    ExpectRaised([&] { reg_.CreateKey(); }, 26001, L"Failed to create registry Key: 'Software\\A");
    ExpectAddressing(RegistryRoot::None, L"Software\\A", L"", REG_NONE);

    WriteKey(kUser, L"Locked");
    const KeyLock lock(kUser, L"Locked");
    Address(kUserRoot, L"Locked");
    EXPECT_EQ(RaisedBy([&] { reg_.CreateKey(); }).Description(), L"Failed to create registry Key: 'Locked");
}

TEST_F(Keys, DeleteKeyRemovesTheWholeSubtreeOnly) {
    WriteKey(kUser, L"Software\\Sibling");
    WriteString(kUser, L"Software\\T\\Sub", L"v", L"x");
    Address(kUserRoot, L"Software\\T\\");  // one trailing backslash: the same subtree
    EXPECT_TRUE(reg_.DeleteKey(false));
    EXPECT_FALSE(RawKeyExists(kUser, L"Software\\T"));
    WriteKey(kUser, L"Software\\T\\Sub");
    EXPECT_TRUE(reg_.DeleteKey(true));  // and through the unlock walk, as the repair run calls it
    EXPECT_FALSE(RawKeyExists(kUser, L"Software\\T"));
    EXPECT_TRUE(boxes_.Boxes().empty());

    WriteKey(kUser, L"Top\\Sub");
    Address(kUserRoot, L"Top");  // no backslash: deleted directly under the root
    EXPECT_TRUE(reg_.DeleteKey(false));
    EXPECT_FALSE(RawKeyExists(kUser, L"Top"));
    EXPECT_TRUE(RawKeyExists(kUser, L"Software\\Sibling"));

    Address(kUserRoot, L"Missing\\Parent\\K");
    EXPECT_FALSE(reg_.DeleteKey(false));
    Address(kUserRoot, L"Software\\Gone");  // nothing to delete under an existing parent
    EXPECT_TRUE(reg_.DeleteKey(true));
    EXPECT_FALSE(RawKeyExists(kUser, L"Software\\Gone"));
}

TEST_F(Keys, DeleteKeyNeverAddressesARoot) {
    WriteKey(kUser, L"Software\\Keep");
    for (const wchar_t* path : {L"", L"\\", L"\\\\"}) {
        Address(kUserRoot, path);
        EXPECT_FALSE(reg_.DeleteKey(true)) << path;
    }
    EXPECT_TRUE(RawKeyExists(kUser, L"Software\\Keep"));
    EXPECT_TRUE(boxes_.Boxes().empty());  // no unlock walk ran either

    Address(RegistryRoot::None, L"Software\\Keep");
    EXPECT_FALSE(reg_.DeleteKey(false));
    EXPECT_TRUE(boxes_.Boxes().empty());
    // The unlock step still runs first: without a root its listing cannot open the key.
    EXPECT_FALSE(reg_.DeleteKey(true));
    EXPECT_EQ(boxes_.Texts(), Strings{L"Error opening key."});
    EXPECT_TRUE(RawKeyExists(kUser, L"Software\\Keep"));
}

using Enumeration = RegistryTest;

TEST_F(Enumeration, ValuesAndDirectSubkeysReplaceWhatWasPassedInAndAMissingKeyHasNone) {
    const std::wstring longName(300, L'x');
    const std::wstring longest(255, L'k');
    for (const std::wstring& name : {std::wstring(L"b"), std::wstring(L"a"), longName}) {
        WriteString(kUser, L"Software\\S", name, L"1");
    }
    for (const std::wstring& name : {std::wstring(L"B\\Deep"), std::wstring(L"A"), longest}) {
        WriteKey(kUser, L"Software\\S\\" + name);
    }
    Strings names{L"stale"};
    Strings sections{L"old"};
    std::int32_t count = 9;
    Address(kUserRoot, L"Software\\S");
    EXPECT_TRUE(reg_.EnumerateValues(names, count));
    EXPECT_EQ(count, 3);
    count = 1;
    EXPECT_TRUE(reg_.EnumerateSections(sections, count, false));
    EXPECT_EQ(count, 3);
    std::sort(names.begin(), names.end());  // Wine returns names sorted, Windows in creation order
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(names, (Strings{L"a", L"b", longName}));
    EXPECT_EQ(sections, (Strings{L"A", L"B", longest}));

    Address(kUserRoot, L"Software\\Missing");
    EXPECT_TRUE(reg_.EnumerateValues(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.empty());
    count = 9;
    EXPECT_TRUE(reg_.EnumerateSections(sections, count, false));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(sections.empty());
}

TEST_F(Enumeration, SubtreeListingIsPostOrderAndAppends) {
    for (const wchar_t* path : {L"K\\A\\A1", L"K\\B"}) WriteKey(kUser, path);
    Strings sections{L"given"};
    std::int32_t count = 1;
    Address(kUserRoot, L"K");
    EXPECT_TRUE(reg_.EnumerateSections(sections, count, true));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(sections, (Strings{L"given", L"K", L"K\\A\\A1", L"K\\A", L"K\\B"}));

    // The accumulator starts empty again for the next listing.
    Address(kUserRoot, L"K\\A\\A1");
    EXPECT_TRUE(reg_.EnumerateSections(sections, count, true));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(sections.back(), L"K\\A\\A1");
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(Enumeration, LockedKeyIsReportedOnceAndContributesNothing) {
    for (const wchar_t* path : {L"K\\A", L"K\\L\\Hidden", L"K\\Z"}) WriteKey(kUser, path);
    // Denies the administrators: granting Everyone cannot lift that, so the key stays unreadable.
    const KeyLock lock(kUser, L"K\\L", kAdministratorsSid);
    Strings sections;
    std::int32_t count = 0;
    Address(kUserRoot, L"K");
    EXPECT_FALSE(reg_.EnumerateSections(sections, count, true));  // incomplete: K\L could not be read
    EXPECT_EQ(sections, (Strings{L"K", L"K\\A", L"K\\L", L"K\\Z"}));
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].text, L"Error opening key.");
    EXPECT_EQ(boxes_.Boxes()[0].title, host::ApplicationTitle());
    EXPECT_EQ(boxes_.Boxes()[0].style, static_cast<UINT>(MB_OK | MB_TASKMODAL));

    // The same walk drives the grant over a subtree; a single key is granted without a listing.
    reg_.KeySecurity(kUserRoot, L"", L"everyone", KEY_ALL_ACCESS, 0, 0x13, true);
    EXPECT_EQ(boxes_.Boxes().size(), 2u);
    reg_.KeySecurity(kUserRoot, L"K\\L", L"everyone", KEY_ALL_ACCESS, 0, 0x13, false);
    EXPECT_EQ(boxes_.Boxes().size(), 2u);
}

}  // namespace
