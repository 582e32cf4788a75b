// Reading, writing, renaming values through cRegistry against the sandboxed registry.
#include <gtest/gtest.h>

#include "RegistryTestSupport.h"

using namespace tarvo;
using namespace tarvo::testing;
using registry::RegistryRoot;

namespace {

// Most tests address this section under the sandboxed current-user root.
const std::wstring kPath = L"Software\\Tarvo";

// The text as the W functions store it, with its NUL.
host::ByteArray Utf16(const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    // The byte count includes the terminator. With two-byte wchar_t, L"ab" gives (2 + 1) × 2 = 6
    // bytes.
    return host::ByteArray(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
}

using ValueRead = RegistryTest;

// A missing value returns Default() and leaves ValueType as it was set (REG_BINARY here). This
// holds for a missing key, for an existing key without the value, and for RegistryRoot::None.
TEST_F(ValueRead, MissingKeyOrValueGivesDefaultAndKeepsValueType) {
    reg_.Default(L"fallback");
    reg_.ValueType(REG_BINARY);
    Address(kUserRoot, kPath, L"v");
    EXPECT_EQ(reg_.Value(), host::Variant(L"fallback"));
    WriteString(kUser, kPath, L"other", L"x");
    EXPECT_EQ(reg_.Value(), host::Variant(L"fallback"));
    EXPECT_EQ(reg_.ValueType(), static_cast<DWORD>(REG_BINARY));
    Address(RegistryRoot::None, kPath, L"other");
    EXPECT_EQ(reg_.Value(), host::Variant(L"fallback"));
}

// Each read must set ValueType to the stored type. Text stops at the first terminator and drops a
// stray odd byte ("odd" gives "ab"). DWORD bytes are read little-endian, so FE FF FF FF is -2.
// Short data fills from the low end ({34,12} gives 0x1234) or, for big-endian, from the high end
// ({12,34} gives 0x12340000). Bytes beyond four are ignored. QWORD, LINK and NONE come back as raw
// bytes.
TEST_F(ValueRead, EveryStoredTypeConvertsSetsValueTypeAndShortDataIsNeverReadPast) {
    // The variable gives REG_EXPAND_SZ expansion a known result for the "expand" case.
    SetEnvironmentVariableW(L"TARVO_TEST_DIR", L"C:\\tarvo");
    const struct {
        const wchar_t* name;
        DWORD type;
        host::ByteArray data;
        host::Variant expected;
    } cases[] = {
        {L"", REG_SZ, Bytes(std::string("a\0b\0\0\0", 6)), L"ab"},
        {L"expand", REG_EXPAND_SZ, Utf16(L"%TARVO_TEST_DIR%\\x"), L"C:\\tarvo\\x"},
        {L"multi", REG_MULTI_SZ, Bytes(std::string("a\0\0\0b\0\0\0\0\0", 10)), std::wstring(L"a\0b\0", 4)},
        {L"dword", REG_DWORD, {0xFE, 0xFF, 0xFF, 0xFF}, std::int32_t{-2}},
        {L"big", REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78}, std::int32_t{0x12345678}},
        {L"bin", REG_BINARY, {1, 2, 3}, host::ByteArray{1, 2, 3}},
        {L"none", REG_NONE, {9}, host::ByteArray{9}},
        {L"link", REG_LINK, {4, 0}, host::ByteArray{4, 0}},
        {L"qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, host::ByteArray{1, 0, 0, 0, 0, 0, 0, 0}},
        {L"empty", REG_SZ, {}, L""},
        {L"oneUnit", REG_SZ, {'a', 0}, L""},
        {L"odd", REG_SZ, {'a', 0, 'b', 0, 'c'}, L"ab"},
        {L"noDword", REG_DWORD, {}, std::int32_t{0}},
        {L"short", REG_DWORD, {0x34, 0x12}, std::int32_t{0x1234}},
        {L"shortBig", REG_DWORD_BIG_ENDIAN, {0x12, 0x34}, std::int32_t{0x12340000}},
        {L"highBig", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 0xFF}, std::int32_t{0xFF}},
        {L"long", REG_DWORD, {1, 0, 0, 0, 0xFF}, std::int32_t{1}},
    };
    for (const auto& c : cases) {
        SeedValue(kUser, kPath, c.name, c.type, c.data);
        Address(kUserRoot, kPath, c.name);
        // No case stores this type, so a matching ValueType after the read proves the read
        // replaced it.
        reg_.ValueType(REG_RESOURCE_LIST);  // a type none of the values has
        EXPECT_EQ(reg_.Value(), c.expected) << c.name;
        EXPECT_EQ(reg_.ValueType(), c.type) << c.name;
    }
}

// Unlike a missing value, an unreachable machine also resets ValueType to REG_NONE.
TEST_F(ValueRead, RemoteMachineThatCannotBeReachedGivesDefault) {
    WriteString(kUser, kPath, L"v", L"local");
    Address(kUserRoot, kPath, L"v");
    reg_.Default(std::int32_t{-1});
    reg_.Machine(L"tarvo-no-such-host");
    EXPECT_EQ(reg_.Value(), host::Variant(std::int32_t{-1}));
    EXPECT_EQ(reg_.ValueType(), static_cast<DWORD>(REG_NONE));
}

TEST_F(ValueRead, MachineNamesGetTheUncPrefixShortOnesAreDropped) {
    const std::pair<const wchar_t*, const wchar_t*> names[] = {
        {L"srv", L"\\\\srv"}, {L"\\\\srv", L"\\\\srv"}, {L"ab", L""}, {L"abc", L"\\\\abc"}, {L"", L""}};
    for (const auto& [name, kept] : names) {
        reg_.Machine(name);
        EXPECT_EQ(reg_.Machine(), kept) << name;
    }
}

using ValueWrite = RegistryTest;

// The stored text type ignores the ValueType set. It is REG_EXPAND_SZ only when a second percent
// sign appears that does not directly follow the first: "a%%b" stays REG_SZ, while "x%%%" and
// "%a%" expand.
TEST_F(ValueWrite, TextTypeFollowsTheSecondPercentRule) {
    const struct {
        const wchar_t* text;
        DWORD typeSet;
        DWORD stored;
    } cases[] = {{L"%SystemRoot%\\x", REG_SZ, REG_EXPAND_SZ}, {L"100%", REG_EXPAND_SZ, REG_SZ}, {L"a%%b", REG_EXPAND_SZ, REG_SZ},
                 {L"%a%", REG_SZ, REG_EXPAND_SZ}, {L"x%%%", REG_SZ, REG_EXPAND_SZ}, {L"", REG_EXPAND_SZ, REG_SZ}};
    // This key does not exist beforehand, and the first write creates it along with its parent.
    Address(kUserRoot, L"Software\\New\\Deep", L"v");
    for (const auto& c : cases) {
        reg_.ValueType(c.typeSet);
        reg_.Value(host::Variant(c.text));
        EXPECT_EQ(StoredOrFail(kUser, L"Software\\New\\Deep", L"v").type, c.stored) << c.text;
        EXPECT_EQ(reg_.ValueType(), c.typeSet);  // a write does not change the property
    }
}

TEST_F(ValueWrite, StringsStoreOneNulAndReadBackThroughTheAnsiFunctions) {
    Address(kUserRoot, kPath, L"sz");
    reg_.ValueType(REG_SZ);
    reg_.Value(host::Variant(L"abc"));
    // The ANSI read shows one terminator. The wide copy is four UTF-16 units, 8 bytes.
    EXPECT_EQ(StoredAnsiOrFail(kUser, kPath, L"sz").data, Bytes(std::string("abc\0", 4)));
    EXPECT_EQ(StoredOrFail(kUser, kPath, L"sz").data.size(), 8u);
    // An integer written to a REG_SZ value is stored as its decimal text.
    reg_.Value(host::Variant(std::int32_t{42}));
    EXPECT_EQ(reg_.Value(), host::Variant(L"42"));

    Address(kUserRoot, kPath, L"multi");
    reg_.ValueType(REG_MULTI_SZ);
    // Each list item is turned into text and followed by a NUL, so {"a", 7} stores "a\0" "7\0".
    reg_.Value(host::Variant(host::VariantList{L"a", std::int32_t{7}}));
    const StoredValue ansi = StoredAnsiOrFail(kUser, kPath, L"multi");
    EXPECT_EQ(ansi.type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(ansi.data, Bytes(std::string("a\0" "7\0", 4)));
    EXPECT_EQ(reg_.Value(), host::Variant(std::wstring(L"a\0" L"7", 3)));
    reg_.Value(host::Variant(host::VariantList{}));
    // An empty list stores zero bytes and still creates the value.
    EXPECT_TRUE(StoredOrFail(kUser, kPath, L"multi").data.empty());
}

TEST_F(ValueWrite, DwordsComeOnlyFromIntegers) {
    Address(kUserRoot, kPath, L"n");
    reg_.ValueType(REG_DWORD);
    // The int16 is sign-extended, so -1 is stored as four 0xFF bytes.
    reg_.Value(host::Variant(std::int16_t{-1}));  // widened with its sign
    EXPECT_EQ(StoredAnsiOrFail(kUser, kPath, L"n").data, (host::ByteArray{0xFF, 0xFF, 0xFF, 0xFF}));

    Address(kUserRoot, kPath, L"skipped");
    for (const host::Variant& notInteger : {host::Variant(L"1"), host::Variant(1.0), host::Variant()}) {
        // Text, floating-point and empty variants are skipped without an error, and no value is
        // written.
        EXPECT_NO_THROW(reg_.Value(notInteger));
    }
    EXPECT_FALSE(ReadStored(kUser, kPath, L"skipped"));

    Address(kUserRoot, kPath, L"big");
    reg_.ValueType(REG_DWORD_BIG_ENDIAN);
    reg_.Value(host::Variant(std::int32_t{0x01020304}));
    // Big-endian is written as an ordinary REG_DWORD. Unlike a text write, this changes the
    // ValueType property to REG_DWORD.
    EXPECT_EQ(StoredOrFail(kUser, kPath, L"big").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(reg_.Value(), host::Variant(std::int32_t{0x01020304}));
    EXPECT_EQ(reg_.ValueType(), static_cast<DWORD>(REG_DWORD));
}

TEST_F(ValueWrite, BinaryTakesByteArraysOnly) {
    Address(kUserRoot, kPath, L"bin");
    reg_.ValueType(REG_BINARY);
    reg_.Value(host::Variant(host::ByteArray{7, 8, 9}));
    EXPECT_EQ(StoredOrFail(kUser, kPath, L"bin").data, (host::ByteArray{7, 8, 9}));
    EXPECT_EQ(reg_.Value(), host::Variant(host::ByteArray{7, 8, 9}));

    Address(kUserRoot, kPath, L"notBytes");
    // Non-byte input raises 26001 with the generic description and stores nothing.
    ExpectRaised([&] { reg_.Value(host::Variant(L"abc")); }, 26001, L"Application-defined or object-defined error");
    EXPECT_FALSE(ReadStored(kUser, kPath, L"notBytes"));
}

TEST_F(ValueWrite, UnwritableTypesAreRefusedWithTheValueInTheDescription) {
    EXPECT_EQ(ClassSource(), L"registry_tests.cRegistry");
    Address(kUserRoot, kPath, L"v");
    for (const DWORD type : {DWORD{REG_LINK}, DWORD{REG_NONE}, DWORD{REG_QWORD}}) {
        reg_.ValueType(type);
        // These types have no write path. The description names the root, section, value name and
        // the value written.
        ExpectRaised([&] { reg_.Value(host::Variant(L"x")); }, -2147194455,
                     L"Failed to set registry value Key: '-2147483647',Section: 'Software\\Tarvo',"
                     L"Key: 'v' to value: 'x'");
    }
    reg_.ValueType(REG_MULTI_SZ);  // a multi-string needs a list of items
    // A single string is not a list, so a REG_MULTI_SZ write raises the same number.
    EXPECT_EQ(RaisedBy([&] { reg_.Value(host::Variant(L"x")); }).Number(), -2147194455);
    EXPECT_FALSE(ReadStored(kUser, kPath, L"v"));
    // A failed write leaves the root, section, name and type as they were.
    ExpectAddressing(kUserRoot, kPath, L"v", REG_MULTI_SZ);
}

TEST_F(ValueWrite, KeyThatCannotBeCreatedRaises26001) {
    Address(RegistryRoot::None, L"Software\\Tarvo", L"v");
    reg_.ValueType(REG_SZ);
    // When the key cannot be created, the description stops at the value name and leaves out the
    // "to value" part that a refused write adds.
    ExpectRaised([&] { reg_.Value(host::Variant(L"x")); }, 26001,
                 L"Failed to set registry value Key: '0',Section: 'Software\\Tarvo',Key: 'v");

    WriteKey(kUser, L"Locked");
    const KeyLock lock(kUser, L"Locked");
    Address(RegistryRoot::CurrentUser, L"Locked", L"v");
    // The locked key cannot be opened, so KeyExists reports false even though the key is present.
    EXPECT_FALSE(reg_.KeyExists());
    ExpectRaised([&] { reg_.Value(host::Variant(L"x")); }, 26001,
                 L"Failed to set registry value Key: '-2147483647',Section: 'Locked',Key: 'v");
    ExpectAddressing(RegistryRoot::CurrentUser, L"Locked", L"v", REG_SZ);
}

TEST_F(ValueWrite, RegistryRefusingTheDataRaisesTheSetValueError) {
    const std::wstring tooLong(20000, L'n');  // value names end at 16383 characters
    Address(RegistryRoot::LocalMachine, kPath, tooLong);
    reg_.ValueType(REG_SZ);
    // The key opens, but the registry refuses the name, which gives the set-value number rather
    // than 26001.
    ExpectRaised([&] { reg_.Value(host::Variant(L"x")); }, -2147194455,
                 L"Failed to set registry value Key: '-2147483646',Section: 'Software\\Tarvo',Key: '" + tooLong +
                     L"' to value: 'x'");
}

using ValueOps = RegistryTest;

TEST_F(ValueOps, DeleteValueRemovesOneValueAndNamesWhatFailed) {
    WriteString(kUser, kPath, L"a", L"1");
    WriteString(kUser, kPath, L"b", L"2");
    Address(kUserRoot, kPath, L"a");
    EXPECT_TRUE(reg_.DeleteValue());
    EXPECT_FALSE(ReadStored(kUser, kPath, L"a"));
    EXPECT_TRUE(ReadStored(kUser, kPath, L"b"));

    // The value is already gone, so the second delete raises 26001 naming the value.
    ExpectRaised([&] { reg_.DeleteValue(); }, 26001,
                 L"Failed to delete registry Key: '-2147483647',Section: 'Software\\Tarvo',Key: 'a");

    Address(kUserRoot, L"Software\\Nope", L"a");
    reg_.ValueType(REG_DWORD);
    // A missing key fails at the open step with its own description, and DeleteValue does not
    // create the key.
    ExpectRaised([&] { reg_.DeleteValue(); }, 26001,
                 L"Failed to open key '-2147483647',Section: 'Software\\Nope' for delete access");
    EXPECT_FALSE(RawKeyExists(kUser, L"Software\\Nope"));  // a delete never creates the key
    ExpectAddressing(kUserRoot, L"Software\\Nope", L"a", REG_DWORD);
}

TEST_F(ValueOps, AnEmptyValueNameAddressesTheUnnamedValue) {
    // An empty name addresses the key's unnamed value. Deleting it removes only that value, not
    // the key.
    Address(kUserRoot, kPath, L"");
    reg_.ValueType(REG_SZ);
    reg_.Value(host::Variant(L"unnamed"));
    EXPECT_EQ(StoredAnsiOrFail(kUser, kPath, L"").data, Bytes(std::string("unnamed\0", 8)));
    EXPECT_EQ(reg_.Value(), host::Variant(L"unnamed"));
    EXPECT_TRUE(reg_.DeleteValue());
    EXPECT_FALSE(ReadStored(kUser, kPath, L""));
    EXPECT_TRUE(RawKeyExists(kUser, kPath));
}

TEST_F(ValueOps, ValueExSetsTheAddressAndWritesDefaultForAnEmptyText) {
    // With no value argument, ValueEx reads. It sets root, section, name, type and Default, then
    // returns Default when nothing is stored.
    EXPECT_EQ(reg_.ValueEx(RegistryRoot::LocalMachine, kPath, L"v", REG_DWORD, host::Variant(L"none")),
              host::Variant(L"none"));
    ExpectAddressing(RegistryRoot::LocalMachine, kPath, L"v", REG_DWORD);
    EXPECT_EQ(reg_.Default(), host::Variant(L"none"));

    // An empty text writes Default, so "dflt" is stored in place of "".
    reg_.ValueEx(RegistryRoot::LocalMachine, kPath, L"v", REG_SZ, host::Variant(L"dflt"), host::Variant(L""));
    EXPECT_EQ(reg_.ValueEx(RegistryRoot::LocalMachine, kPath, L"v", REG_SZ, {}), host::Variant(L"dflt"));
    reg_.ValueEx(RegistryRoot::LocalMachine, kPath, L"v", REG_SZ, host::Variant(L"dflt"), host::Variant(L"new"));
    EXPECT_EQ(reg_.ValueEx(RegistryRoot::LocalMachine, kPath, L"v", REG_SZ, {}), host::Variant(L"new"));
    // Integer zero is not treated as empty and is stored as four zero bytes.
    reg_.ValueEx(RegistryRoot::LocalMachine, kPath, L"n", REG_DWORD, host::Variant(L"dflt"), host::Variant(std::int32_t{0}));
    EXPECT_EQ(StoredOrFail(HKEY_LOCAL_MACHINE, kPath, L"n").data, (host::ByteArray{0, 0, 0, 0}));
}

TEST_F(ValueOps, RenameCopiesTheStoredBytesAndTypeBeforeDeleting) {
    Address(kUserRoot, kPath);
    // The raw bytes and type are copied unchanged. The REG_EXPAND_SZ data "%P%" would be altered
    // if it went through the expanding read.
    for (const auto& [name, type, data] :
         {std::tuple(L"multi", REG_MULTI_SZ, Bytes(std::string("a\0\0\0b\0\0\0\0\0", 10))),
          std::tuple(L"expand", REG_EXPAND_SZ, Bytes(std::string("%\0P\0%\0\0\0", 8)))}) {
        SeedValue(kUser, kPath, name, type, data);
        const std::wstring renamed = name + std::wstring(L"2");
        EXPECT_TRUE(reg_.RenameValueKey(name, renamed));
        EXPECT_FALSE(ReadStored(kUser, kPath, name));
        const StoredValue stored = StoredOrFail(kUser, kPath, renamed);
        EXPECT_EQ(stored.type, static_cast<DWORD>(type));
        EXPECT_EQ(stored.data, data);
        // After a rename, the address points at the new name with the stored type.
        ExpectAddressing(kUserRoot, kPath, renamed, type);
    }
}

TEST_F(ValueOps, RenameFailuresKeepTheOriginal) {
    WriteString(kUser, kPath, L"keep", L"data");
    Address(kUserRoot, kPath, L"x");
    reg_.ValueType(REG_BINARY);

    EXPECT_TRUE(reg_.RenameValueKey(L"keep", L"KEEP"));  // the same name: nothing to do
    EXPECT_EQ(StoredOrFail(kUser, kPath, L"keep").data.size(), 10u);
    // Even with nothing to do, the name moves to "KEEP" and the type becomes the stored REG_SZ.
    ExpectAddressing(kUserRoot, kPath, L"KEEP", REG_SZ);

    Address(kUserRoot, kPath, L"x");
    reg_.ValueType(REG_BINARY);
    EXPECT_FALSE(reg_.RenameValueKey(L"missing", L"target"));
    EXPECT_FALSE(ReadStored(kUser, kPath, L"target"));
    // A target name the registry refuses fails, and the original value stays in place.
    EXPECT_FALSE(reg_.RenameValueKey(L"keep", std::wstring(20000, L'n')));
    EXPECT_TRUE(ReadStored(kUser, kPath, L"keep"));
    // Failed renames leave the address and the REG_BINARY type as they were.
    ExpectAddressing(kUserRoot, kPath, L"x", REG_BINARY);

    std::vector<std::wstring> names;
    std::int32_t count = 0;
    // Only "keep" remains, so no failed rename left a partial copy.
    reg_.EnumerateValues(names, count);
    EXPECT_EQ(names, std::vector<std::wstring>{L"keep"});
}

}  // namespace
