/*
 * Tests three file helpers against real folders made in a TempFolder. GetWindowsFolder must match
 * the system's Windows folder. ListFiles must return the plain and read-only files that match a
 * pattern, and skip hidden, system and folder entries. DeleteOemInfFiles must remove lower-case
 * oem* files directly inside the given folder's inf subfolder. A file that cannot be deleted, or a
 * missing inf folder, must raise std::system_error.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "app/Form1Files.h"
#include "support/TempFolder.h"

using namespace tarvo::app;
using tarvo::testing::TempFolder;

namespace {

// Takes its argument by value and sorts that copy, so the expectations do not depend on the order
// in which the folder is enumerated.
std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(GetWindowsFolder, IsTheSystemsFolderWithoutATrailingBackslash) {
    const std::wstring folder = GetWindowsFolder();
    ASSERT_FALSE(folder.empty());
    // A trailing backslash would double up when callers append "\\system32" or similar.
    EXPECT_NE(folder.back(), L'\\');
    wchar_t expected[MAX_PATH] = {};
    GetWindowsDirectoryW(expected, MAX_PATH);
    // Compared without case, since the API and the helper may differ only in letter case.
    EXPECT_EQ(_wcsicmp(folder.c_str(), expected), 0);
    // Proves the returned path is a real Windows folder rather than merely a string equal to the
    // API's.
    EXPECT_NE(GetFileAttributesW((folder + L"\\system32").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The match ignores case (B.SYS is listed) and keeps read-only files. After sorting, "B.SYS" comes
// before "a.sys" because 'B' (0x42) is less than 'a' (0x61).
TEST(ListFiles, ListsOnlyNormalFilesThatMatch) {
    TempFolder temp;
    temp.MakeFile(L"a.sys", 0);
    temp.MakeFile(L"B.SYS", 3);
    temp.MakeFile(L"readonly.sys", 0, FILE_ATTRIBUTE_READONLY);
    temp.MakeFile(L"hidden.sys", 0, FILE_ATTRIBUTE_HIDDEN);
    temp.MakeFile(L"system.sys", 0, FILE_ATTRIBUTE_SYSTEM);
    temp.MakeFile(L"other.txt", 0);
    temp.MakeFile(L"longname.sysold", 0);  // its 8.3 name would end in .SYS on Windows
    temp.MakeFolder(L"folder.sys");

    EXPECT_EQ(Sorted(ListFiles(temp.Path() + L"\\*.sys")),
              (std::vector<std::wstring>{L"B.SYS", L"a.sys", L"readonly.sys"}));
}

// Both a folder with no matching file and a folder that does not exist give an empty list, not an
// exception.
TEST(ListFiles, NoMatchOrMissingFolderIsAnEmptyList) {
    TempFolder temp;
    EXPECT_TRUE(ListFiles(temp.Path() + L"\\*.sys").empty());
    EXPECT_TRUE(ListFiles(temp.Path() + L"\\missing\\*.sys").empty());
}

// Both the .inf and the .PNF of oem5 go.
TEST(DeleteOemInfFiles, DeletesOnlyLowerCaseOemFilesOfTheInfFolder) {
    TempFolder windows;
    windows.MakeFolder(L"inf\\oemsub");
    windows.MakeFile(L"inf\\oem5.inf", 10);
    windows.MakeFile(L"inf\\oem5.PNF", 10);
    windows.MakeFile(L"inf\\OEM6.INF", 10);
    windows.MakeFile(L"inf\\machine.inf", 10);
    windows.MakeFile(L"inf\\myoem.inf", 10);
    windows.MakeFile(L"inf\\oemsub\\oem7.inf", 10);

    DeleteOemInfFiles(windows.Path());

    EXPECT_FALSE(windows.Exists(L"inf\\oem5.inf"));
    EXPECT_FALSE(windows.Exists(L"inf\\oem5.PNF"));
    EXPECT_TRUE(windows.Exists(L"inf\\OEM6.INF"));  // the search is case-sensitive
    EXPECT_TRUE(windows.Exists(L"inf\\machine.inf"));
    EXPECT_TRUE(windows.Exists(L"inf\\myoem.inf"));
    EXPECT_TRUE(windows.Exists(L"inf\\oemsub\\oem7.inf"));  // subfolders are not walked
}

// Only the file names must match the oem pattern. Otherwise "oemwin" in the path would make
// machine.inf match too.
TEST(DeleteOemInfFiles, AWindowsFolderNamedLikeOemDoesNotMakeEveryFileMatch) {
    TempFolder temp;
    const std::wstring windows = temp.MakeFolder(L"oemwin");
    temp.MakeFolder(L"oemwin\\inf");
    temp.MakeFile(L"oemwin\\inf\\machine.inf", 1);
    temp.MakeFile(L"oemwin\\inf\\oem1.inf", 1);

    DeleteOemInfFiles(windows);

    EXPECT_TRUE(temp.Exists(L"oemwin\\inf\\machine.inf"));
    EXPECT_FALSE(temp.Exists(L"oemwin\\inf\\oem1.inf"));
}

// The read-only file stops the walk with an exception and survives. Whether oem1 and oem3 were
// reached is left unasserted.
TEST(DeleteOemInfFiles, AFileThatCannotBeDeletedEndsTheWalkWithAnError) {
    TempFolder windows;
    windows.MakeFolder(L"inf");
    windows.MakeFile(L"inf\\oem1.inf", 1);
    windows.MakeFile(L"inf\\oem2.inf", 1, FILE_ATTRIBUTE_READONLY);
    windows.MakeFile(L"inf\\oem3.inf", 1);

    EXPECT_THROW(DeleteOemInfFiles(windows.Path()), std::system_error);
    EXPECT_TRUE(windows.Exists(L"inf\\oem2.inf"));
}

// The TempFolder is empty, so it has no inf subfolder.
TEST(DeleteOemInfFiles, AMissingInfFolderIsAnError) {
    TempFolder windows;
    EXPECT_THROW(DeleteOemInfFiles(windows.Path()), std::system_error);
}
