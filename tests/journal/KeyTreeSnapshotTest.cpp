/*
 * Tests the reading of a registry key tree into a snapshot, its serialization to and from a data
 * file's bytes, the SnapshotReader that cRegistry::DeleteKey fills before it deletes, and the JSON
 * line encoding the journal's records use. Each registry test runs in the sandbox fixture and
 * builds its keys under HKEY_CURRENT_USER\Software\Tree. The delete tests pass a SnapshotReader to
 * DeleteKey, then inspect both the reader's snapshot and what the reader's callback saw while it
 * ran. The JsonLine test needs no registry and checks the round trip of awkward text, the refusal
 * of broken lines, and hex decoding.
 */
#include "journal/KeyTreeSnapshot.h"

#include <gtest/gtest.h>

#include "journal/JsonLine.h"
#include "registry/cRegistry.h"
#include "support/KeyLock.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistryLinkKey.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"

namespace tarvo::journal {
namespace {

// Empty subclass, so these tests get the registry sandbox fixture's setup under a name of their
// own.
class KeyTreeSnapshotTest : public testing::RegistrySandboxTest {};

TEST_F(KeyTreeSnapshotTest, ALinkIsRecordedAsALinkAndNeverEntered) {
    testing::WriteDword(HKEY_CURRENT_USER, L"Software\\Tree", L"own", 2);
    // A link to a key outside the tree with a value of its own: were it followed, the walk would read it.
    testing::WriteDword(HKEY_CURRENT_USER, L"Software\\Elsewhere", L"other", 3);
    const testing::RegistryLinkKey link(HKEY_CURRENT_USER, L"Software\\Tree\\Link", L"Software\\Elsewhere");

    const std::optional<KeyTreeSnapshot> snapshot = ReadKeyTree(HKEY_CURRENT_USER, L"Software\\Tree");
    ASSERT_TRUE(snapshot);
    // Only two keys are expected, the root (path "") and the link; had the link been followed,
    // Elsewhere's value would show up in the walk as well.
    ASSERT_EQ(snapshot->keys.size(), 2u);
    EXPECT_EQ(snapshot->keys[0].path, L"");
    ASSERT_EQ(snapshot->keys[0].values.size(), 1u);
    EXPECT_FALSE(snapshot->keys[0].security.empty());
    EXPECT_EQ(snapshot->keys[1].path, L"Link");
    EXPECT_TRUE(snapshot->keys[1].isLink);
    EXPECT_TRUE(snapshot->keys[1].values.empty());
    const std::wstring target = testing::RegistryInternalName(HKEY_CURRENT_USER, L"Software\\Elsewhere");
    // The link holds the target's internal name as UTF-16 bytes with no terminator, so a
    // 40-character name gives 80 bytes.
    EXPECT_EQ(snapshot->keys[1].link.size(), target.size() * sizeof(wchar_t));

    // Round trip through the data file's bytes; a cut-off file is refused.
    host::ByteArray bytes = SerializeSnapshot(*snapshot);
    const std::optional<KeyTreeSnapshot> back = DeserializeSnapshot(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keys[1].link, snapshot->keys[1].link);
    // Dropping the final byte must make deserialization fail outright rather than yield a partial
    // snapshot.
    bytes.pop_back();
    EXPECT_FALSE(DeserializeSnapshot(bytes));
}

TEST_F(KeyTreeSnapshotTest, TheDeleteReadsTheWholeTreeBeforeItUnlocksOrDeletesAnything) {
    const std::wstring tree = L"Software\\Tree";
    const std::vector<std::wstring> keys = {tree, tree + L"\\A", tree + L"\\A\\B", tree + L"\\Locked"};
    for (const std::wstring& key : keys) testing::WriteDword(HKEY_CURRENT_USER, key, L"v", 1);
    // The leaf's DACL is captured first, so that any grant the delete made before the snapshot
    // finished would show up as a difference.
    const std::vector<BYTE> leafDacl = testing::KeyDacl(HKEY_CURRENT_USER, tree + L"\\A\\B");
    const testing::KeyLock lock(HKEY_CURRENT_USER, tree + L"\\Locked");

    std::size_t present = 0;
    std::size_t read = 0;
    bool leafUnchanged = false;
    // The callback runs when reading is done; at that moment it counts the keys still present and
    // compares the leaf's DACL. A key deleted or changed earlier would show as fewer than four
    // present or as leafUnchanged false. A null snapshot counts as zero keys read.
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
    // All four keys are read, the locked one included, so the delete had to get past the lock only
    // after reading it.
    EXPECT_EQ(read, keys.size());
    ASSERT_TRUE(reader.Snapshot());
    EXPECT_TRUE(reader.Snapshot()->complete);
    EXPECT_FALSE(testing::RawKeyExists(HKEY_CURRENT_USER, tree));
}

TEST_F(KeyTreeSnapshotTest, AKeyLeftLockedMakesTheSnapshotIncompleteAndKeepsOnlyItsDescriptor) {
    const std::wstring tree = L"Software\\Tree";
    testing::WriteDword(HKEY_CURRENT_USER, tree + L"\\Locked", L"v", 1);
    const testing::KeyLock lock(HKEY_CURRENT_USER, tree + L"\\Locked");
    // The third callable returns false for every key path and descriptor it is given, which leaves
    // the locked key locked; the completion callback is left empty.
    SnapshotReader reader(tree, {}, [](const std::wstring&, const host::ByteArray&) { return false; });
    testing::RecordingMessageBoxes boxes;
    registry::cRegistry reg(boxes);
    reg.ClassKey(registry::RegistryRoot::CurrentUser);
    reg.SectionKey(tree);
    // The result is not checked here; only what the reader collected matters.
    reg.DeleteKey(true, reader);
    ASSERT_TRUE(reader.Snapshot());
    EXPECT_FALSE(reader.Snapshot()->complete);
    // The locked key is still listed, with no values because they could not be read, but with its
    // descriptor kept.
    ASSERT_EQ(reader.Snapshot()->keys.size(), 2u);
    EXPECT_EQ(reader.Snapshot()->keys[1].path, L"Locked");
    EXPECT_TRUE(reader.Snapshot()->keys[1].values.empty());
    EXPECT_FALSE(reader.Snapshot()->keys[1].security.empty());
}

TEST(JsonLine, TextsOfAnyCharacterReadBackExactly) {
    // Quote, backslash, CR LF, a non-ASCII letter, a lone high surrogate, JSON punctuation and an
    // embedded NUL must each survive the round trip.
    const std::wstring odd = std::wstring(L"a\"b\\c\r\n\u00e9") + wchar_t(0xD800) + L"{},:" + wchar_t(0);
    JsonLine line;
    line.Add("text", odd).Add("number", std::int64_t{-42}).Add("flag", false);
    const std::optional<JsonFields> fields = ParseJsonLine(line.Text());
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->at("text"), odd);
    // Numbers and booleans come back as their text.
    EXPECT_EQ(fields->at("number"), L"-42");
    EXPECT_EQ(fields->at("flag"), L"false");
    // Refused in turn: an empty line, an unclosed object, a missing colon, an unknown escape, and
    // an array in place of an object.
    for (const char* broken : {"", "{\"a\":\"b\"", "{\"a\" \"b\"}", "{\"a\":\"\\q\"}", "[1]"}) {
        EXPECT_FALSE(ParseJsonLine(broken)) << broken;
    }
    // Two digits make one byte, in either case: "09afAF" gives 0x09, 0xAF, 0xAF.
    EXPECT_EQ(FromHex(L"09afAF"), (host::ByteArray{0x09, 0xAF, 0xAF}));  // either case
    // A non-hex digit, or an odd count of digits, is refused.
    EXPECT_FALSE(FromHex(L"0g") || FromHex(L"0"));
}

}  // namespace
}  // namespace tarvo::journal
