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
    EXPECT_TRUE(ListFiles(temp.Path() + L"\\*.inf").empty());
    EXPECT_TRUE(ListFiles(temp.Path() + L"\\missing\\*.sys").empty());
}

TEST(OemInfFiles, ListsOnlyLowerCaseOemFilesOfTheInfFolder) {
    TempFolder temp;
    // A Windows folder named like the files must not make every file of inf match.
    const std::wstring windows = temp.MakeFolder(L"oemwin");
    temp.MakeFolder(L"oemwin\\inf\\oemsub");
    for (const wchar_t* file : {L"oem5.inf", L"oem5.PNF", L"OEM6.INF", L"machine.inf", L"myoem.inf", L"oemsub\\oem7.inf"}) {
        temp.MakeFile(L"oemwin\\inf\\" + std::wstring(file), 10);
    }
    // The search is case-sensitive and subfolders are not walked.
    EXPECT_EQ(Sorted(OemInfFiles(windows)), Sorted({windows + L"\\inf\\oem5.PNF", windows + L"\\inf\\oem5.inf"}));
    EXPECT_THROW(OemInfFiles(temp.Path()), std::system_error);  // no inf folder at all
}
