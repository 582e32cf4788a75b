// File-type associations: records under both class roots, quoting and default texts, additional verbs,
// refused names and a failed write.
#include <gtest/gtest.h>

#include "RegistryTestSupport.h"
#include "support/RegistryProbe.h"

using namespace tarvo;
using namespace tarvo::testing;
using registry::RegistryRoot;

namespace {

class Associations : public RegistryTest {
protected:
    // The default value of `key` under HKEY_CLASSES_ROOT, checked to be the same under HKLM\SOFTWARE\Classes.
    RawValue Record(const std::wstring& key) const {
        const auto classes = ReadRawValue(HKEY_CLASSES_ROOT, key, L"").value_or(RawValue{0, L"<none>"});
        const auto machine = ReadRawValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\" + key, L"").value_or(RawValue{0, L"<none>"});
        EXPECT_TRUE(classes.text == machine.text && classes.type == machine.type) << key;
        return classes;
    }
};

TEST_F(Associations, RecordsUnderBothRoots) {
    Address(RegistryRoot::CurrentUser, L"Before", L"v");  // the records are default values whatever ValueKey was
    reg_.CreateEXEAssociation(L"  C:\\App\\x.exe ", L"Tf", L"Tarvo file", L"tvf", L"", true, L"", true, L"", true, L"", 0);
    const std::wstring exe = L"\"C:\\App\\x.exe\"";
    const std::pair<std::wstring, std::wstring> expected[] = {
        {L".tvf", L"Tf"}, {L"Tf", L"Tarvo file"}, {L"Tf\\shell\\open", L"&Open"},
        {L"Tf\\shell\\open\\command", exe + L" \"%1\""}, {L"Tf\\shell\\print", L"&Print"},
        {L"Tf\\shell\\print\\command", exe + L" /p \"%1\""}, {L"Tf\\shell\\add", L"&Install tvf"},
        {L"Tf\\shell\\add\\command", exe + L" /a \"%1\""}, {L"Tf\\shell\\new", L"&New"},
        {L"Tf\\shell\\new\\command", exe + L" /n \"%1\""}, {L"Tf\\DefaultIcon", exe + L",0"}};
    for (const auto& [key, text] : expected) EXPECT_EQ(Record(key).text, text) << key;
    ExpectAddressing(RegistryRoot::LocalMachine, L"Tf\\DefaultIcon", L"", REG_SZ);
    reg_.CreateEXEAssociation(L"\"x", L"Q", L"", L"q");  // a one-letter path quoted at its start only
    EXPECT_EQ(Record(L"Q\\shell\\open\\command").text, L"\"x\" \"%1\"");
    EXPECT_EQ(Record(L"Q\\DefaultIcon").text, L"<none>") << "icon index -1";
}

TEST_F(Associations, AdditionalVerbs) {
    EXPECT_EQ(RaisedBy([&] { reg_.CreateAdditionalEXEAssociations(L"Tf", {L"a", L"b", L"c", L"d"}); }).Number(), -2147194452);
    EXPECT_EQ(RaisedBy([&] { reg_.CreateAdditionalEXEAssociations(L"Tf", {}); }).Number(), -2147194451);
    reg_.CreateEXEAssociation(L"C:\\x.exe", L"Tf", L"d", L"tvf");  // leaves ClassKey at HKEY_LOCAL_MACHINE
    reg_.CreateAdditionalEXEAssociations(L"Tf", {});                // the class is found all the same
    Address(RegistryRoot::LocalMachine, L"Tf", L"v");
    WriteKey(HKEY_CLASSES_ROOT, L"Tf\\shell\\locked");
    const KeyLock lock(HKEY_CLASSES_ROOT, L"Tf\\shell\\locked");
    reg_.CreateAdditionalEXEAssociations(L"Tf", {L"locked", L"x", L"y", L"open\\command", L"hijack", L"z", L"", L"t",
                                                 L"z", std::int32_t{7}, L"&Edit", L"\"C:\\x.exe\" \"%1\" \"%1\""});
    EXPECT_EQ(Record(L"Tf\\shell\\open\\command").text, L"\"C:\\x.exe\" \"%1\"") << "a name with a backslash is skipped";
    EXPECT_EQ(Record(L"Tf\\shell").text, L"<none>") << "an empty name is skipped";
    EXPECT_EQ(Record(L"Tf\\shell\\7").text, L"&Edit") << "a failed verb does not stop the next";
    EXPECT_EQ(Record(L"Tf\\shell\\7\\command").type, static_cast<DWORD>(REG_EXPAND_SZ)) << "%1 twice";
    ExpectAddressing(RegistryRoot::LocalMachine, L"Tf\\shell\\7\\command", L"", REG_SZ);
}

TEST_F(Associations, RefusalsAndFailuresLeaveThePropertiesAsTheyWere) {
    const wchar_t* const refused[][3] = {{L"x.exe", L"", L"e"},  {L"x.exe", L".e", L"e"},    {L"x.exe", L"A\\B", L"e"},
                                         {L"x.exe", L"C", L""}, {L"x.exe", L"C", L"e\\f"}, {L"  ", L"C", L"e"},
                                         {L"\"\"", L"C", L"e"}};
    Address(RegistryRoot::CurrentUser, L"Before", L"v");
    for (const auto& r : refused) {
        EXPECT_EQ(RaisedBy([&] { reg_.CreateEXEAssociation(r[0], r[1], L"", r[2]); }).Number(), -2147194453) << r[1] << r[2];
    }
    EXPECT_EQ(RaisedBy([&] { reg_.CreateAdditionalEXEAssociations(L"", {}); }).Number(), -2147194453);
    EXPECT_FALSE(RawKeyExists(HKEY_CLASSES_ROOT, L".e") || RawKeyExists(HKEY_CLASSES_ROOT, L"C"));

    WriteKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\C");
    const KeyLock lock(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\C");
    EXPECT_NE(RaisedBy([&] { reg_.CreateEXEAssociation(L"x.exe", L"C", L"d", L"e"); }).Description().find(L"Classes\\C'"),
              std::wstring::npos);
    EXPECT_EQ(Record(L".e").text, L"C") << "what was written before the failure stays";
    ExpectAddressing(RegistryRoot::CurrentUser, L"Before", L"v", REG_NONE);
}

}  // namespace
