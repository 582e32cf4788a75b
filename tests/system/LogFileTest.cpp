#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "system/LogFile.h"

using namespace tarvo::system;

namespace {

const std::vector<std::wstring> kLines{L"Please wait", L"", L"C:\\Windows\\\u00C4.sys Deleted"};

}  // namespace

TEST(LogFile, FileBytesAreUtf8WithMarkAndCrLfAfterEveryLine) {
    EXPECT_EQ(LogFileBytes(kLines), "\xEF\xBB\xBFPlease wait\r\n\r\nC:\\Windows\\\xC3\x84.sys Deleted\r\n");
    EXPECT_EQ(LogFileBytes({}), "\xEF\xBB\xBF");
}

TEST(LogFile, ReplacesALongerFileWholeLeavingNoTemporaryFileAndWritesNothingIntoAMissingFolder) {
    tarvo::testing::TempFolder folder;
    const std::wstring path = folder.MakeFile(L"run.txt", 4096);
    ASSERT_EQ(WriteLogFile(path, kLines), static_cast<DWORD>(ERROR_SUCCESS));
    std::ifstream written(path.c_str(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), LogFileBytes(kLines));
    EXPECT_EQ(WriteLogFile(folder.Path() + L"\\missing\\run.txt", kLines), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(WriteLogFile(L"", kLines), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);  // run.txt alone
}

TEST(LogFile, FolderOfKeepsRootsAndDriveRelativeNames) {
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {L"run.txt", L""},          {L"C:\\run.txt", L"C:\\"}, {L"C:\\logs\\run.txt", L"C:\\logs"},
        {L"\\run.txt", L"\\"},      {L"C:run.txt", L"C:"},     {L"logs/run.txt", L"logs"},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}
