#include "journal/KeyTreeSnapshot.h"

#include <gtest/gtest.h>

#include "journal/JsonLine.h"
#include "registry/cRegistry.h"
#include "support/KeyLock.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"

namespace tarvo::journal {
namespace {

class KeyTreeSnapshotTest : public testing::RegistrySandboxTest {};

TEST_F(KeyTreeSnapshotTest, ALinkIsRecordedAsALinkAndNeverEntered) {
    testing::WriteDword(HKEY_CURRENT_USER, L"Software\\Tree", L"own", 2);
    // A link to a key the sandbox does not hold: were it followed, the walk would fail or leave the tree.
    registry::UniqueRegKey link;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Tree\\Link", 0, nullptr, REG_OPTION_CREATE_LINK,
                              KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, link.Put(), nullptr),
              ERROR_SUCCESS);
    const std::wstring ntPath = L"\\Registry\\Machine\\Software\\NoSuchKeyForTheTest";
    ASSERT_EQ(RegSetValueExW(link.Get(), L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(ntPath.data()),
                             static_cast<DWORD>(ntPath.size() * sizeof(wchar_t))),
              ERROR_SUCCESS);
    link.Reset();

    const std::optional<KeyTreeSnapshot> snapshot = ReadKeyTree(HKEY_CURRENT_USER, L"Software\\Tree");
    ASSERT_TRUE(snapshot);
    ASSERT_EQ(snapshot->keys.size(), 2u);
    EXPECT_EQ(snapshot->keys[0].path, L"");
    ASSERT_EQ(snapshot->keys[0].values.size(), 1u);
    EXPECT_FALSE(snapshot->keys[0].security.empty());
    EXPECT_EQ(snapshot->keys[1].path, L"Link");
    EXPECT_TRUE(snapshot->keys[1].isLink);
    EXPECT_TRUE(snapshot->keys[1].values.empty());
    EXPECT_EQ(snapshot->keys[1].link.size(), ntPath.size() * sizeof(wchar_t));

    // Round trip through the data file's bytes; a cut-off file is refused.
    host::ByteArray bytes = SerializeSnapshot(*snapshot);
    const std::optional<KeyTreeSnapshot> back = DeserializeSnapshot(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keys[1].link, snapshot->keys[1].link);
    EXPECT_EQ(back->keys[0].values[0].data, snapshot->keys[0].values[0].data);
    bytes.pop_back();
    EXPECT_FALSE(DeserializeSnapshot(bytes));
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Tree\\Link");
}

TEST_F(KeyTreeSnapshotTest, TheDeleteReadsTheWholeTreeBeforeItUnlocksOrDeletesAnything) {
    const std::wstring tree = L"Software\\Tree";
    const std::vector<std::wstring> keys = {tree, tree + L"\\A", tree + L"\\A\\B", tree + L"\\Locked"};
    for (const std::wstring& key : keys) testing::WriteDword(HKEY_CURRENT_USER, key, L"v", 1);
    const std::vector<BYTE> leafDacl = testing::KeyDacl(HKEY_CURRENT_USER, tree + L"\\A\\B");
    const testing::KeyLock lock(HKEY_CURRENT_USER, tree + L"\\Locked");

    std::size_t present = 0;
    std::size_t read = 0;
    bool leafUnchanged = false;
    SnapshotReader reader(tree, [&](const KeyTreeSnapshot* snapshot) {
        for (const std::wstring& key : keys) present += testing::RawKeyExists(HKEY_CURRENT_USER, key) ? 1 : 0;
        leafUnchanged = testing::KeyDacl(HKEY_CURRENT_USER, tree + L"\\A\\B") == leafDacl;
        read = snapshot ? snapshot->keys.size() : 0;
    });
    testing::RecordingMessageBoxes boxes;
    registry::cRegistry reg(boxes);
    reg.ClassKey(registry::RegistryRoot::CurrentUser);
    reg.SectionKey(tree);
    EXPECT_TRUE(reg.DeleteKey(true, reader));

    EXPECT_EQ(present, keys.size());  // nothing deleted before the snapshot was complete
    EXPECT_TRUE(leafUnchanged);       // nor granted
    EXPECT_EQ(read, keys.size());
    ASSERT_TRUE(reader.Snapshot());
    EXPECT_TRUE(reader.Snapshot()->complete);
    EXPECT_FALSE(testing::RawKeyExists(HKEY_CURRENT_USER, tree));
}

TEST(JsonLine, TextsOfAnyCharacterReadBackExactly) {
    const std::wstring odd = std::wstring(L"a\"b\\c\r\n\u00e9") + wchar_t(0xD800) + L"{},:" + wchar_t(0);
    JsonLine line;
    line.Add("text", odd).Add("number", std::int64_t{-42}).Add("flag", false);
    const std::optional<JsonFields> fields = ParseJsonLine(line.Text());
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->at("text"), odd);
    EXPECT_EQ(fields->at("number"), L"-42");
    EXPECT_EQ(fields->at("flag"), L"false");
    for (const char* broken : {"", "{\"a\":\"b\"", "{\"a\" \"b\"}", "{\"a\":\"\\q\"}", "[1]"}) {
        EXPECT_FALSE(ParseJsonLine(broken)) << broken;
    }
}

}  // namespace
}  // namespace tarvo::journal
