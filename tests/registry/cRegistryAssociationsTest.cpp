// File-type associations: the records under both class roots, the quoting and default texts, the
// additional verbs and their errors, and the names that are refused.
#include <gtest/gtest.h>

#include "RegistryTestSupport.h"
#include "support/RegistryProbe.h"

using namespace tarvo;
using namespace tarvo::testing;
using registry::RegistryRoot;

namespace {

struct ClassRoot {
    HKEY root;
    const wchar_t* prefix;
};
const ClassRoot kClassRoots[] = {{HKEY_CLASSES_ROOT, L""}, {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\"}};

DWORD SubkeyCount(HKEY root, const std::wstring& path = {}) {
    host::UniqueRegKey key;
    DWORD count = 0;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return 0;
    RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return count;
}

class Associations : public RegistryTest {
protected:
    // The default value of `key` under each class root; both must agree on text and type.
    std::optional<RawValue> Record(const std::wstring& key) const {
        const auto classes = ReadRawValue(HKEY_CLASSES_ROOT, key, L"");
        const auto machine = ReadRawValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\" + key, L"");
        EXPECT_EQ(classes.has_value(), machine.has_value()) << key;
        if (classes && machine) {
            EXPECT_EQ(classes->text, machine->text) << key;
            EXPECT_EQ(classes->type, machine->type) << key;
        }
        return classes;
    }
    std::wstring RecordText(const std::wstring& key) const {
        const auto record = Record(key);
        return record ? record->text : L"<missing>";
    }
    bool NothingWritten() const { return SubkeyCount(HKEY_CLASSES_ROOT) == 0 && SubkeyCount(HKEY_LOCAL_MACHINE) == 0; }
};

TEST_F(Associations, EveryVerbAndTheIconUnderBothRoots) {
    reg_.CreateEXEAssociation(L"  C:\\App\\x.exe ", L"TarvoFile", L"Tarvo file", L"tvf", L"", true, L"", true, L"", true,
                              L"", 0);
    const std::wstring exe = L"\"C:\\App\\x.exe\"";
    const struct {
        const wchar_t* key;
        std::wstring text;
    } expected[] = {
        {L".tvf", L"TarvoFile"},
        {L"TarvoFile", L"Tarvo file"},
        {L"TarvoFile\\shell\\open", L"&Open"},
        {L"TarvoFile\\shell\\open\\command", exe + L" \"%1\""},
        {L"TarvoFile\\shell\\print", L"&Print"},
        {L"TarvoFile\\shell\\print\\command", exe + L" /p \"%1\""},
        {L"TarvoFile\\shell\\add", L"&Install tvf"},
        {L"TarvoFile\\shell\\add\\command", exe + L" /a \"%1\""},
        {L"TarvoFile\\shell\\new", L"&New"},
        {L"TarvoFile\\shell\\new\\command", exe + L" /n \"%1\""},
        {L"TarvoFile\\DefaultIcon", exe + L",0"},
    };
    for (const auto& record : expected) {
        EXPECT_EQ(RecordText(record.key), record.text) << record.key;
        EXPECT_EQ(Record(record.key).value_or(RawValue{}).type, static_cast<DWORD>(REG_SZ)) << record.key;
    }
    EXPECT_EQ(SubkeyCount(HKEY_CLASSES_ROOT, L"TarvoFile\\shell"), 4u) << "install is the key \"add\"";
    ExpectAddressing(RegistryRoot::LocalMachine, L"TarvoFile\\DefaultIcon", L"", REG_SZ);
}

TEST_F(Associations, QuotingAndTheOptionalRecords) {
    const struct {
        const wchar_t* path;
        const wchar_t* quoted;
    } cases[] = {
        {L"\"C:\\Program Files\\x.exe\"", L"\"C:\\Program Files\\x.exe\""},
        {L"\"C:\\x.exe", L"\"C:\\x.exe\""},
    };
    for (const auto& c : cases) {
        reg_.CreateEXEAssociation(c.path, L"Quoted", L"", L"q", L"Run it");
        EXPECT_EQ(RecordText(L"Quoted\\shell\\open\\command"), c.quoted + std::wstring(L" \"%1\""));
        EXPECT_EQ(RecordText(L"Quoted\\shell\\open"), L"Run it");
    }
    EXPECT_FALSE(KeyPresent(HKEY_CLASSES_ROOT, L"Quoted\\DefaultIcon")) << "icon index -1";
    EXPECT_EQ(SubkeyCount(HKEY_CLASSES_ROOT, L"Quoted\\shell"), 1u);
    ExpectAddressing(RegistryRoot::LocalMachine, L"Quoted\\shell\\open\\command", L"", REG_SZ);
}

TEST_F(Associations, RefusedNamesWriteNothing) {
    const struct {
        const wchar_t* path;
        const wchar_t* className;
        const wchar_t* extension;
    } cases[] = {
        {L"C:\\x.exe", L"", L"tvf"},        {L"C:\\x.exe", L".tvf", L"tvf"}, {L"C:\\x.exe", L"A\\B", L"tvf"},
        {L"C:\\x.exe", L"TarvoFile", L""}, {L"C:\\x.exe", L"TarvoFile", L"t\\v"}, {L"  ", L"TarvoFile", L"tvf"},
    };
    for (const auto& c : cases) {
        Address(RegistryRoot::CurrentUser, L"Before", L"v");
        const host::RegistryError error = RaisedBy([&] { reg_.CreateEXEAssociation(c.path, c.className, L"", c.extension); });
        EXPECT_EQ(error.Number(), -2147194453) << c.className << " " << c.extension;
        EXPECT_EQ(error.Source(), ClassSource());
        ExpectAddressing(RegistryRoot::CurrentUser, L"Before", L"v", REG_NONE);
    }
    EXPECT_EQ(RaisedBy([&] { reg_.CreateAdditionalEXEAssociations(L".tvf", {}); }).Number(), -2147194453);
    EXPECT_TRUE(NothingWritten());
}

TEST_F(Associations, AFailedWriteKeepsWhatWasWrittenAndThePropertiesUnchanged) {
    SeedKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\TarvoFile");
    const KeyLock lock(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\TarvoFile");
    Address(RegistryRoot::CurrentUser, L"Before", L"v");
    const host::RegistryError error = RaisedBy([&] { reg_.CreateEXEAssociation(L"C:\\x.exe", L"TarvoFile", L"d", L"tvf"); });
    EXPECT_TRUE(error.Number() == 26001 || error.Number() == -2147194455) << error.Number();
    EXPECT_NE(error.Description().find(L"SOFTWARE\\Classes\\TarvoFile"), std::wstring::npos);
    EXPECT_EQ(RecordText(L".tvf"), L"TarvoFile") << "records before the failure stay";
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, L"TarvoFile", L""), L"d") << "the first root was written before the second failed";
    ExpectAddressing(RegistryRoot::CurrentUser, L"Before", L"v", REG_NONE);
}

TEST_F(Associations, AdditionalVerbs) {
    const host::RegistryError fourItems =
        RaisedBy([&] { reg_.CreateAdditionalEXEAssociations(L"TarvoFile", {L"a", L"b", L"c", L"d"}); });
    EXPECT_EQ(fourItems.Number(), -2147194452);
    EXPECT_EQ(fourItems.Description(),
              L"Invalid parameter list passed to CreateAdditionalEXEAssociations - expected Name/Text/Command");
    const host::RegistryError noClass = RaisedBy([&] { reg_.CreateAdditionalEXEAssociations(L"TarvoFile", {}); });
    EXPECT_EQ(noClass.Number(), -2147194451);
    EXPECT_EQ(noClass.Description(), L"Error - attempt to create additional associations before class defined.");
    EXPECT_TRUE(NothingWritten());

    // The class is found under HKEY_CLASSES_ROOT although CreateEXEAssociation leaves ClassKey at HKEY_LOCAL_MACHINE.
    reg_.CreateEXEAssociation(L"C:\\x.exe", L"TarvoFile", L"d", L"tvf");
    reg_.CreateAdditionalEXEAssociations(L"TarvoFile", {});
    EXPECT_EQ(SubkeyCount(HKEY_CLASSES_ROOT, L"TarvoFile\\shell"), 1u) << "no items: nothing written";

    SeedKey(HKEY_CLASSES_ROOT, L"TarvoFile\\shell\\locked");
    const KeyLock lock(HKEY_CLASSES_ROOT, L"TarvoFile\\shell\\locked");
    reg_.CreateAdditionalEXEAssociations(
        L"TarvoFile", {L"locked", L"x", L"y", L"open\\command", L"hijack", L"z", L"", L"shell text", L"z",
                       L"edit", L"&Edit", L"\"C:\\x.exe\" \"%1\" \"%1\"", std::int32_t{7}, L"Seven", L"x.exe 7"});
    EXPECT_EQ(RecordText(L"TarvoFile\\shell\\edit"), L"&Edit") << "a failed verb does not stop the next";
    const auto twice = Record(L"TarvoFile\\shell\\edit\\command");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->type, static_cast<DWORD>(REG_EXPAND_SZ)) << "%1 twice";
    EXPECT_EQ(RecordText(L"TarvoFile\\shell\\7\\command"), L"x.exe 7") << "an item's text form";
    EXPECT_EQ(RecordText(L"TarvoFile\\shell\\open\\command"), L"\"C:\\x.exe\" \"%1\"") << "a name with a backslash is skipped";
    EXPECT_FALSE(ReadRawValue(HKEY_CLASSES_ROOT, L"TarvoFile\\shell", L"")) << "an empty name is skipped";
    ExpectAddressing(RegistryRoot::LocalMachine, L"TarvoFile\\shell\\7\\command", L"", REG_SZ);
}

}  // namespace
