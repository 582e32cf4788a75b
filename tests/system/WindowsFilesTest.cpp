#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "system/WindowsFiles.h"
#include "support/TempFolder.h"

using namespace tarvo::system;
using tarvo::testing::TempFolder;

namespace {

std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(GetWindowsFolder, IsTheSystemsFolderWithoutATrailingBackslash) {
    const std::wstring folder = GetWindowsFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), L'\\');
    wchar_t expected[MAX_PATH] = {};
    GetWindowsDirectoryW(expected, MAX_PATH);
    EXPECT_EQ(_wcsicmp(folder.c_str(), expected), 0);
    EXPECT_NE(GetFileAttributesW((folder + L"\\system32").c_str()), INVALID_FILE_ATTRIBUTES);
}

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

TEST(ListFiles, NoMatchOrMissingFolderIsAnEmptyList) {
    TempFolder temp;
    EXPECT_TRUE(ListFiles(temp.Path() + L"\\*.sys").empty());
    EXPECT_TRUE(ListFiles(temp.Path() + L"\\missing\\*.sys").empty());
}

TEST(OemInfFiles, ListsOnlyLowerCaseOemFilesOfTheInfFolder) {
    TempFolder windows;
    windows.MakeFolder(L"inf\\oemsub");
    for (const wchar_t* file : {L"inf\\oem5.inf", L"inf\\oem5.PNF", L"inf\\OEM6.INF", L"inf\\machine.inf",
                                L"inf\\myoem.inf", L"inf\\oemsub\\oem7.inf"}) {
        windows.MakeFile(file, 10);
    }
    // The search is case-sensitive and subfolders are not walked.
    EXPECT_EQ(Sorted(OemInfFiles(windows.Path())),
              Sorted({windows.Path() + L"\\inf\\oem5.PNF", windows.Path() + L"\\inf\\oem5.inf"}));
}

TEST(OemInfFiles, AWindowsFolderNamedLikeOemDoesNotMakeEveryFileMatch) {
    TempFolder temp;
    const std::wstring windows = temp.MakeFolder(L"oemwin");
    temp.MakeFolder(L"oemwin\\inf");
    temp.MakeFile(L"oemwin\\inf\\machine.inf", 1);
    temp.MakeFile(L"oemwin\\inf\\oem1.inf", 1);
    EXPECT_EQ(OemInfFiles(windows), std::vector<std::wstring>{windows + L"\\inf\\oem1.inf"});
}

TEST(OemInfFiles, AMissingInfFolderIsAnError) {
    TempFolder windows;
    EXPECT_THROW(OemInfFiles(windows.Path()), std::system_error);
}
