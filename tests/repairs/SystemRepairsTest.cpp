// Command lines, the program-files text rule and the removal of empty files.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>

#include "host/UniqueHandle.h"
#include "repairs/EmptyFileRemoval.h"
#include "repairs/SystemCommands.h"
#include "repairs/SystemRepairs.h"
#include "support/TempFolder.h"

namespace tarvo::repairs {
namespace {

using testing::TempFolder;

TEST(CommandLine, NamesTheProgramByItsQuotedFullPathInTheSystemFolder) {
    EXPECT_EQ(CommandLine(L"D:\\My Windows", L"chkntfs.exe", L"/d"), L"\"D:\\My Windows\\system32\\chkntfs.exe\" /d");
    EXPECT_EQ(CommandLine(L"C:\\", L"netsh.exe", L"winsock reset"), L"\"C:\\system32\\netsh.exe\" winsock reset");
    EXPECT_EQ(CommandLine(L"\\\\host\\share\\windows", L"cmd.exe", L"/c assoc .txt = txtFile"),
              L"\"\\\\host\\share\\windows\\system32\\cmd.exe\" /c assoc .txt = txtFile");
}

TEST(CommandLine, RefusesAWindowsFolderThatIsNotAFullPath) {
    for (const wchar_t* folder : {L"", L"windows", L"\\windows", L"C:windows", L"C:\\win\"dows"}) {
        SCOPED_TRACE(folder);
        EXPECT_THROW(CommandLine(folder, L"netsh.exe", L"int ip reset"), std::invalid_argument);
    }
}

TEST(ProgramFilesFolderText, NeedsAColonFollowedByABackslash) {
    for (const wchar_t* text : {L"D:\\Apps", L" D:\\My Apps ", L"x:\\"}) EXPECT_TRUE(IsProgramFilesFolderText(text)) << text;
    for (const wchar_t* text : {L"", L"Apps", L"\\\\server\\share", L"D:Apps\\x"}) {
        EXPECT_FALSE(IsProgramFilesFolderText(text)) << text;
    }
}

// What is no empty file is kept, and an empty one open without delete sharing (as a loaded driver's file
// is) is reported; the whole-run sweep test deletes an empty file and reports a read-only one.
TEST(DeleteIfEmpty, DeletesOnlyAnEmptyFileAndReportsOneThatStays) {
    TempFolder temp;
    const std::wstring locked = temp.MakeFile(L"locked.sys", 0);
    const host::UniqueFileHandle holder(CreateFileW(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    const struct {
        std::wstring path;
        EmptyFileOutcome outcome;
        bool there;  // afterwards
    } cases[] = {
        {temp.MakeFile(L"one.sys", 1), EmptyFileOutcome::Kept, true},
        {temp.MakeFolder(L"folder.sys"), EmptyFileOutcome::Kept, true},
        {temp.Path() + L"\\missing.sys", EmptyFileOutcome::Kept, false},
        {temp.Path() + L"\\missing\\x.sys", EmptyFileOutcome::Kept, false},
        {locked, EmptyFileOutcome::NotDeleted, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeleteIfEmpty(c.path), c.outcome) << c.path.c_str();
        EXPECT_EQ(GetFileAttributesW(c.path.c_str()) != INVALID_FILE_ATTRIBUTES, c.there) << c.path.c_str();
    }
}

}  // namespace
}  // namespace tarvo::repairs
