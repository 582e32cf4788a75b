// Privileges, hive files and renaming a key through one: the real platform where it works, a fake
// where the test platform's restore is a stub or a privilege must be refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FakeSecurityPlatform.h"
#include "RegistryTestSupport.h"
#include "host/AppIdentity.h"
#include "support/TempFolder.h"

using namespace tarvo;
using namespace tarvo::testing;
using registry::RegistryRoot;

namespace {

std::string FileText(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::wstring& path, const std::string& text) { std::ofstream(std::filesystem::path(path), std::ios::binary) << text; }

class Hives : public RegistryTest {
protected:
    void SetUp() override {
        WriteString(kUser, L"Old", L"name", L"value");
        WriteString(kUser, L"Old\\Sub", L"inner", L"x");
        reg_.ClassKey(kUserRoot);
        faked_.ClassKey(kUserRoot);
    }
    void ExpectOldKeyIntact() {
        EXPECT_TRUE(ReadStored(kUser, L"Old", L"name"));
        EXPECT_TRUE(ReadStored(kUser, L"Old\\Sub", L"inner"));
    }

    FakeSecurityPlatform fake_;
    registry::cRegistry faked_{boxes_, fake_};
    TempFolder temp_;
};

TEST(RenameHive, TheProgramsHiveFileIsBesideTheExecutable) {
    EXPECT_EQ(registry::SystemSecurityPlatform().RenameHiveFile(), host::ExecutableFolder() + L"\\Data.dat");
}

TEST_F(Hives, PrivilegesAreEnabledByName) {
    EXPECT_TRUE(reg_.EnablePrivilege(L"SeBackupPrivilege"));
    EXPECT_FALSE(reg_.EnablePrivilege(L"SeNoSuchPrivilege"));
    // Adjusting the token succeeds for one it does not hold but reports "not all assigned".
    EXPECT_FALSE(reg_.EnablePrivilege(L"SeCreateTokenPrivilege"));
}

TEST_F(Hives, TheRealPlatformSavesInTheLatestFormatAndRestoresByForce) {
    // The flags the real platform passes to its hive calls (Wine cannot show their effect).
    static DWORD saveFlags = 0, restoreFlags = 0;
    registry::HiveFileCalls calls;
    calls.saveKey = [](HKEY, LPCWSTR, const LPSECURITY_ATTRIBUTES, DWORD flags) -> LSTATUS {
        saveFlags = flags;
        return ERROR_SUCCESS;
    };
    calls.restoreKey = [](HKEY, LPCWSTR, DWORD flags) -> LSTATUS {
        restoreFlags = flags;
        return ERROR_SUCCESS;
    };
    registry::Win32SecurityPlatform platform(calls);
    registry::cRegistry reg(boxes_, platform);
    const std::wstring file = temp_.Path() + L"\\flags.hiv";
    EXPECT_FALSE(reg.SaveKey(kUserRoot, L"Old", file));
    EXPECT_EQ(saveFlags, static_cast<DWORD>(REG_LATEST_FORMAT));
    WriteFile(file, "hive");
    EXPECT_FALSE(reg.RestoreKey(kUserRoot, L"New", file));
    EXPECT_EQ(restoreFlags, static_cast<DWORD>(REG_FORCE_RESTORE));
}

TEST_F(Hives, SaveKeyReplacesTheFileAndReturnsFalseForSuccessButARefusedPrivilegeTouchesNothing) {
    const std::wstring file = temp_.Path() + L"\\saved.hiv";
    WriteFile(file, "old");
    fake_.refusedPrivileges = {L"SeBackupPrivilege", L"SeRestorePrivilege"};
    EXPECT_FALSE(faked_.SaveKey(kUserRoot, L"Old", file));
    EXPECT_EQ(FileText(file), "old");
    EXPECT_FALSE(faked_.RestoreKey(kUserRoot, L"New", file));
    EXPECT_FALSE(RawKeyExists(kUser, L"New"));
    ExpectOldKeyIntact();

    EXPECT_FALSE(reg_.SaveKey(kUserRoot, L"Old", file));
    EXPECT_NE(FileText(file), "old");
    // A key that cannot be opened fails, and the file already there is kept.
    const std::wstring other = temp_.Path() + L"\\other.hiv";
    WriteFile(other, "keep");
    EXPECT_TRUE(reg_.SaveKey(kUserRoot, L"Missing", other));
    EXPECT_EQ(FileText(other), "keep");
}

TEST_F(Hives, RestoreKeyCreatesTheKeyAndLoadsTheFile) {
    const std::wstring file = temp_.Path() + L"\\saved.hiv";
    ASSERT_FALSE(faked_.SaveKey(kUserRoot, L"Old", file));
    EXPECT_FALSE(faked_.RestoreKey(kUserRoot, L"Copy\\Of\\Old", file));
    EXPECT_TRUE(ReadStored(kUser, L"Copy\\Of\\Old\\Sub", L"inner"));
    // A missing file is a failure, whatever the platform's restore would say.
    EXPECT_TRUE(faked_.RestoreKey(kUserRoot, L"Other", temp_.Path() + L"\\missing.hiv"));
    fake_.restoreStatus = ERROR_REGISTRY_CORRUPT;
    EXPECT_TRUE(faked_.RestoreKey(kUserRoot, L"Other", file));
}

TEST_F(Hives, RenameKeyMovesTheTreeAndRemovesTheHiveFile) {
    EXPECT_TRUE(faked_.RenameKey(L"Old", L"New"));
    EXPECT_FALSE(RawKeyExists(kUser, L"Old"));
    EXPECT_TRUE(ReadStored(kUser, L"New", L"name"));
    EXPECT_TRUE(ReadStored(kUser, L"New\\Sub", L"inner"));
    EXPECT_FALSE(fake_.hiveFolder.Exists(L"Data.dat"));
}

TEST_F(Hives, RenameKeyKeepsTheOldKeyWheneverSomethingFails) {
    // A failed restore, or one that reports success without loading anything (as some platforms' stubs do).
    for (const LSTATUS status : {LSTATUS{ERROR_REGISTRY_CORRUPT}, LSTATUS{ERROR_SUCCESS}}) {
        fake_.restoreStatus = status;
        EXPECT_FALSE(faked_.RenameKey(L"Old", L"New")) << status;
        ExpectOldKeyIntact();
        EXPECT_FALSE(RawKeyExists(kUser, L"New")) << status;  // the key the restore created is taken back
        EXPECT_FALSE(fake_.hiveFolder.Exists(L"Data.dat"));
    }
    fake_.restoreStatus.reset();

    EXPECT_FALSE(faked_.RenameKey(L"Missing", L"New"));
    EXPECT_FALSE(RawKeyExists(kUser, L"New"));
    // A refused privilege must not pass for a saved or restored hive.
    fake_.refusedPrivileges = {L"SeBackupPrivilege"};
    EXPECT_FALSE(faked_.RenameKey(L"Old", L"New"));
    fake_.refusedPrivileges = {L"SeRestorePrivilege"};
    EXPECT_FALSE(faked_.RenameKey(L"Old", L"New"));
    ExpectOldKeyIntact();
    fake_.refusedPrivileges.clear();
    // Onto itself, into its own subtree or onto one of its ancestors.
    EXPECT_FALSE(faked_.RenameKey(L"Old", L"old\\"));
    EXPECT_FALSE(faked_.RenameKey(L"Old", L"OLD\\Sub\\New"));
    EXPECT_FALSE(faked_.RenameKey(L"Old\\Sub", L"old"));
    ExpectOldKeyIntact();
    EXPECT_FALSE(ReadStored(kUser, L"Old", L"inner"));  // nothing was restored over the ancestor
    EXPECT_FALSE(fake_.hiveFolder.Exists(L"Data.dat"));
}

}  // namespace
