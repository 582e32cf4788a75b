// Files, folders and volumes: the folder walk, file and folder grants, drive checks, folder creation.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeSecurityPlatform.h"
#include "host/UniqueHandle.h"
#include "registry/FolderTree.h"
#include "registry/cRegistry.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"

using namespace tarvo;
using namespace tarvo::testing;
using Strings = std::vector<std::wstring>;

namespace {

// Every test gets a fresh temp folder, recorded message boxes and a fake security platform. reg_
// is declared after boxes_ and platform_, so it is built from members that already exist.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the routine name of an error is kept, so tests compare which routine failed and not
        // its message text.
        reg_.eNComplete([this](const std::wstring& task) { completed_.push_back(task); });
        reg_.eNErrorCond([this](const std::wstring& routine, const std::wstring&) { errors_.push_back(routine); });
    }
    // The trailing backslash matches the folder entries ListFolderTree returns, so expected paths
    // can be built by concatenation.
    std::wstring Root() const { return temp_.Path() + L"\\"; }

    TempFolder temp_;
    RecordingMessageBoxes boxes_;
    FakeSecurityPlatform platform_;
    registry::cRegistry reg_{boxes_, platform_};
    Strings completed_;
    Strings errors_;
};

// Children come before their folder and the start folder comes last. A start folder holding a
// single entry returns just itself, yet the same file is listed when the walk starts higher up.
TEST_F(Files, FoldersComeBeforeTheirContentsAndAFolderWithOneEntryListsAlone) {
    const std::wstring deep = temp_.MakeFolder(L"Sub\\Deep") + L"\\";
    temp_.MakeFile(L"Sub\\Deep\\f.txt", 1);
    EXPECT_EQ(registry::ListFolderTree(deep, true), (Strings{deep}));
    EXPECT_EQ(registry::ListFolderTree(Root(), true), (Strings{Root() + L"Sub\\", deep, deep + L"f.txt", Root()}));
    EXPECT_EQ(registry::ListFolderTree(Root(), false), (Strings{Root() + L"Sub\\", deep, Root()}));
    temp_.MakeFile(L"Sub\\Deep\\g.txt", 1);
    Strings two = registry::ListFolderTree(deep, true);
    // Files in one folder come in whatever order the search returns them, so only the entries
    // before the final folder entry are sorted.
    std::sort(two.begin(), two.end() - 1);
    EXPECT_EQ(two, (Strings{deep + L"f.txt", deep + L"g.txt", deep}));
    EXPECT_EQ(registry::ListFolderTree(deep, false), (Strings{deep}));  // without files neither counts
    // A folder that cannot be searched contributes nothing.
    EXPECT_EQ(registry::ListFolderTree(Root() + L"Missing\\", true), (Strings{Root() + L"Missing\\"}));
}

TEST_F(Files, ALinkBackUpTheTreeIsListedButNotEntered) {
    temp_.MakeFolder(L"Sub");
    const std::wstring link = Root() + L"Sub\\Loop";
    // Creating a folder link can be refused on some systems, so the test is skipped rather than
    // failed.
    if (!CreateSymbolicLinkW(link.c_str(), temp_.Path().c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY)) {
        GTEST_SKIP() << "this system cannot make a folder link here";
    }
    WIN32_FIND_DATAW entry{};
    const host::UniqueFindHandle probe(FindFirstFileW(link.c_str(), &entry));
    // If the find call does not report the link as a folder, the expected listing cannot hold. The
    // link is removed before skipping so it is not left behind.
    if (!probe || !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        RemoveDirectoryW(link.c_str());
        GTEST_SKIP() << "this system does not list the folder link as a folder";  // Wine hides it
    }
    // The link is listed as a folder with its trailing backslash but is not walked into. Entering
    // it would lead back to the root and loop.
    EXPECT_EQ(registry::ListFolderTree(Root(), false), (Strings{Root() + L"Sub\\", link + L"\\", Root()}));
    RemoveDirectoryW(link.c_str());
}

// NTFS_Folder accepts a file as well as a folder. The missing file and the 256 argument both fail
// without a completion, and only one error event, named NTFS_Folder, comes from the two.
TEST_F(Files, FolderGrantReportsTheObject) {
    const std::wstring file = temp_.MakeFile(L"a.txt", 1);
    EXPECT_TRUE(reg_.NTFS_Folder(file, L"everyone", FILE_ALL_ACCESS, 0, 0));
    EXPECT_TRUE(reg_.NTFS_Folder(temp_.Path(), L"everyone", FILE_ALL_ACCESS, 3, 0));
    EXPECT_EQ(completed_, (Strings{L"The Object: " + file + L" permissions were changed successfully.",
                                   L"The Object: " + temp_.Path() + L" permissions were changed successfully."}));
    EXPECT_FALSE(reg_.NTFS_Folder(Root() + L"missing.txt", L"everyone", FILE_ALL_ACCESS, 0, 0));
    EXPECT_FALSE(reg_.NTFS_Folder(file, L"everyone", FILE_ALL_ACCESS, 0, 256));
    EXPECT_EQ(completed_.size(), 2u);
    EXPECT_EQ(errors_, (Strings{L"NTFS_Folder"}));
}

TEST_F(Files, RecursiveGrantCoversTheTreeOrStopsAtTheFirstFailure) {
    temp_.MakeFolder(L"Sub");
    temp_.MakeFile(L"Sub\\f1.txt", 1);
    temp_.MakeFile(L"Sub\\f2.txt", 1);
    EXPECT_TRUE(reg_.NTFS_Recursive(temp_.Path(), L"everyone", FILE_ALL_ACCESS, 3, 0, true));
    // Sub\, its two files, the folder itself, then the summary.
    ASSERT_EQ(completed_.size(), 5u);
    EXPECT_EQ(completed_.back(), L"The Object: " + temp_.Path() + L" permissions were changed successfully.");
    EXPECT_TRUE(errors_.empty());

    completed_.clear();
    // A start folder that cannot be searched fails before any grant, leaving no completion and one
    // error named NTFS_Recursive.
    EXPECT_FALSE(reg_.NTFS_Recursive(Root() + L"Missing\\", L"everyone", FILE_ALL_ACCESS, 3, 0));
    EXPECT_TRUE(completed_.empty());
    EXPECT_EQ(errors_, (Strings{L"NTFS_Recursive"}));
    EXPECT_FALSE(reg_.NTFS_Recursive(L"", L"everyone", FILE_ALL_ACCESS, 3, 0));
}

TEST_F(Files, OnlyNamedStreamVolumesOtherThanAAreListed) {
    platform_.drives = {L"A:\\", L"C:\\", L"D:\\"};
    platform_.volumeFlags = {{L"A:\\", FILE_NAMED_STREAMS}, {L"C:\\", FILE_NAMED_STREAMS | FILE_PERSISTENT_ACLS},
                             {L"D:\\", FILE_CASE_PRESERVED_NAMES}};
    // A: is skipped even though it has FILE_NAMED_STREAMS. D: lacks that flag, so C: is the only
    // drive listed.
    EXPECT_EQ(reg_.NTFS_Check(), (Strings{L"C:\\"}));
    platform_.volumeFlags.erase(L"C:\\");
    // When no drive qualifies, the result is nullopt rather than an empty list.
    EXPECT_EQ(reg_.NTFS_Check(), std::nullopt);

    platform_.volumeFlags[L"C:\\"] = FILE_NAMED_STREAMS;  // the flags are asked for the path's root
    EXPECT_TRUE(reg_.NTFS_Drive(L"C:\\Windows\\System32"));
    // D: has no named-stream flag, so the check fails whatever the form of the path.
    EXPECT_FALSE(reg_.NTFS_Drive(L"D:"));
}

// The return is inverted: false means every folder was made, true means creation failed.
TEST_F(Files, CreateDirectoryReturnsTrueOnlyForFailure) {
    EXPECT_FALSE(reg_.Create_Directory(Root() + L"New\\Deeper\\"));
    EXPECT_TRUE(temp_.Exists(L"New\\Deeper"));
    // Text after the last backslash is treated as a file name and is not created.
    EXPECT_FALSE(reg_.Create_Directory(Root() + L"Other\\file.txt"));  // up to the last backslash
    EXPECT_TRUE(temp_.Exists(L"Other"));
    EXPECT_FALSE(temp_.Exists(L"Other\\file.txt"));
    temp_.MakeFile(L"plain.txt", 1);
    // A file already sits where a folder is needed, so creation fails and true is returned.
    EXPECT_TRUE(reg_.Create_Directory(Root() + L"plain.txt\\below\\"));
}

TEST_F(Files, UserNameIsTheLogonName) {
    // 256 characters is enough for any logon name passed to GetUserNameW.
    wchar_t expected[256] = {};
    DWORD size = 256;
    ASSERT_TRUE(GetUserNameW(expected, &size));
    EXPECT_EQ(reg_.User_Name(), expected);
}

}  // namespace
