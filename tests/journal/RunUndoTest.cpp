// A damaged machine repaired with every option and then undone, in the registry sandbox with a
// temporary Windows folder and journal root: the registry and the files come back byte for byte.
#include "journal/RunUndo.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/RepairRun.h"
#include "app/RepairRunRecorder.h"
#include "host/TextCodec.h"
#include "journal/JournalFolder.h"
#include "journal/JsonLine.h"
#include "journal/RunJournal.h"
#include "repairs/RepairSequence.h"
#include "repairs/UndoTargets.h"
#include "support/KeyLock.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistryExport.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"

namespace tarvo::journal {
namespace {

using Strings = std::vector<std::wstring>;

constexpr wchar_t kUserExplorerPolicies[] = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\Explorer)";
constexpr wchar_t kMachineSystemPolicies[] = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System)";
constexpr wchar_t kUsbStorDevice[] = LR"(SYSTEM\CurrentControlSet\Enum\USBSTOR\Disk&Ven_X)";

void WriteRaw(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const host::ByteArray& data) {
    registry::UniqueRegKey opened;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, opened.Put(), nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(opened.Get(), name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
}

// Every file below `folder` with its bytes and attributes, as sorted lines.
Strings ExportFiles(const std::wstring& folder) {
    Strings lines;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::wstring line = entry.path().wstring().substr(folder.size()) + L" " +
                            std::to_wstring(GetFileAttributesW(entry.path().c_str()));
        if (entry.is_regular_file()) {  // read here, not by the journal's own reader
            std::ifstream file(entry.path(), std::ios::binary);
            line += L" " + ToHex(host::ByteArray(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string Joined(const Strings& lines) {
    std::string text;
    for (const std::wstring& line : lines) text += host::ToUtf8(line) + "\n";
    return text;
}

class RunUndoTest : public testing::RegistrySandboxTest {
protected:
    RunUndoTest() {
        platform_.windowsFolder = windows_.Path();
        // Policies set, the shell replaced, autorun partly on.
        testing::WriteDword(HKEY_CURRENT_USER, kUserExplorerPolicies, L"NoDrives", 0x3FFFFFF);
        testing::WriteDword(HKEY_CURRENT_USER, kUserExplorerPolicies, L"NoViewOnDrive", 4);
        testing::WriteDword(HKEY_LOCAL_MACHINE, kUserExplorerPolicies, L"NoFolderOptions", 1);
        testing::WriteDword(HKEY_LOCAL_MACHINE, kUserExplorerPolicies, L"NoDriveTypeAutoRun", 0x91);
        testing::WriteDword(HKEY_LOCAL_MACHINE, kMachineSystemPolicies, L"DisableTaskMgr", 1);
        testing::WriteString(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon)", L"shell", L"evil.exe");
        // A USB storage tree with subkeys and values of several types.
        const std::wstring instance = std::wstring(kUsbStorDevice) + L"\\0001";
        WriteRaw(HKEY_LOCAL_MACHINE, instance, L"FriendlyName", REG_SZ, {'X', 0, 0, 0});
        WriteRaw(HKEY_LOCAL_MACHINE, instance, L"HardwareID", REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0});
        WriteRaw(HKEY_LOCAL_MACHINE, instance, L"Capabilities", REG_DWORD, {0x10, 0, 0, 0});
        WriteRaw(HKEY_LOCAL_MACHINE, instance, L"Blob", REG_BINARY, {1, 2, 3, 0xFF});
        WriteRaw(HKEY_LOCAL_MACHINE, instance, L"Size", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8});
        WriteRaw(HKEY_LOCAL_MACHINE, instance + L"\\Device Parameters", L"", REG_EXPAND_SZ, {'%', 0, 'A', 0, '%', 0, 0, 0});
        WriteRaw(HKEY_LOCAL_MACHINE, L"SYSTEM\\MountedDevices", L"\\DosDevices\\E:", REG_BINARY, {0xAA, 0xBB});
        // Driver files.
        windows_.MakeFolder(L"inf");
        windows_.MakeFolder(L"system32\\drivers");
        windows_.MakeFile(L"inf\\oem5.inf", 40);
        windows_.MakeFile(L"inf\\oem5.PNF", 7, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
        windows_.MakeFile(L"inf\\machine.inf", 3);
        windows_.MakeFile(L"inf\\INFCACHE.1", 12);
        windows_.MakeFile(L"setupapi.log", 30);
        windows_.MakeFile(L"system32\\drivers\\bad.sys", 0);
        window_.TickAll();
        window_.answerYes = true;
        window_.folderText = L"D:\\Apps";
    }

    std::wstring LastRunFolder() const {
        const std::optional<JournaledRun> last = LastRun(platform_.journal.Path());
        return last ? last->folder : std::wstring();
    }
    UndoSummary UndoLast() {
        return UndoRun(LastRunFolder(), repairs::UndoTargets(repairs::RepairSequence(), windows_.Path()),
                       [this](const std::wstring& line) { undoLog_.push_back(line); });
    }
    void RunRepairs() { app::RepairRun(window_, registry_, platform_.platform).Run(); }

    testing::TempFolder windows_;
    app::TestRunPlatform platform_;
    app::RepairRunRecorder window_;
    testing::RecordingMessageBoxes boxes_;
    registry::cRegistry registry_{boxes_};
    Strings undoLog_;
};

TEST_F(RunUndoTest, EveryOptionRepairedThenUndoneGivesBackTheSeededRegistryAndFilesByteForByte) {
    const std::wstring registryBefore = testing::ExportSandbox();
    const Strings filesBefore = ExportFiles(windows_.Path());
    const std::vector<BYTE> openDacl = testing::KeyDacl(HKEY_LOCAL_MACHINE, kUsbStorDevice);
    std::vector<BYTE> lockedDacl;
    {
        const testing::KeyLock lock(HKEY_LOCAL_MACHINE, kUsbStorDevice);
        lockedDacl = testing::KeyDacl(HKEY_LOCAL_MACHINE, kUsbStorDevice);
        RunRepairs();
        ASSERT_FALSE(testing::RawKeyExists(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR"));
        ASSERT_FALSE(windows_.Exists(L"inf\\oem5.inf"));
        ASSERT_EQ(testing::ReadString(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon)", L"shell"),
                  L"Explorer.exe");

        const UndoSummary summary = UndoLast();
        EXPECT_EQ(summary.failed, 0) << Joined(undoLog_);
        EXPECT_EQ(summary.kept, 0);
        EXPECT_EQ(summary.notReversible, 6);  // the six commands
        // The device key is back with the lock it had.
        EXPECT_EQ(testing::KeyDacl(HKEY_LOCAL_MACHINE, kUsbStorDevice), lockedDacl);
    }
    // Lift the restored lock (the KeyLock held the deleted key) so the tree can be read.
    registry::UniqueRegKey device;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUsbStorDevice, 0, WRITE_DAC, device.Put()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetKeySecurity(device.Get(), DACL_SECURITY_INFORMATION, const_cast<BYTE*>(openDacl.data())), ERROR_SUCCESS);
    EXPECT_EQ(testing::ExportSandbox(), registryBefore);
    EXPECT_EQ(ExportFiles(windows_.Path()), filesBefore);
}

TEST_F(RunUndoTest, ARunCutShortAfterItsKthChangeIsUndoneUpToThatChange) {
    const std::wstring registryBefore = testing::ExportSandbox();
    const Strings filesBefore = ExportFiles(windows_.Path());
    for (const int changes : {1, 9, 40}) {
        SCOPED_TRACE(changes);
        SYSTEMTIME start{};
        GetSystemTime(&start);
        {
            RunJournal journal(platform_.journal.Path(), start);
            testing::RecordingRunHost host;
            host.ticked.fill(true);
            host.answer = true;
            host.folderText = L"D:\\Apps";
            repairs::RunContext context{host, registry_, windows_.Path(), &platform_.launcher, &journal};
            repairs::StepExecutor executor(context);
            executor.StopAfterChanges(changes);
            executor.RunSequence(repairs::RepairSequence());
            EXPECT_EQ(executor.ChangesMade(), changes);
            EXPECT_TRUE(testing::ExportSandbox() != registryBefore || ExportFiles(windows_.Path()) != filesBefore);
        }
        EXPECT_EQ(UndoLast().failed, 0);
        EXPECT_EQ(testing::ExportSandbox(), registryBefore);
        EXPECT_EQ(ExportFiles(windows_.Path()), filesBefore);
    }
}

TEST_F(RunUndoTest, UndoingTwiceChangesNothingTheSecondTime) {
    RunRepairs();
    UndoLast();
    testing::WriteDword(HKEY_LOCAL_MACHINE, kMachineSystemPolicies, L"DisableTaskMgr", 7);  // after the undo
    const std::wstring afterFirst = testing::ExportSandbox();
    const UndoSummary second = UndoLast();
    EXPECT_TRUE(second.alreadyUndone);
    EXPECT_EQ(second.restored, 0);
    EXPECT_EQ(testing::ExportSandbox(), afterFirst);
    const std::optional<JournaledRun> last = LastRun(platform_.journal.Path());
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->undone);
}

TEST_F(RunUndoTest, AValueChangedAfterTheRunIsKeptAndReported) {
    RunRepairs();
    testing::WriteDword(HKEY_CURRENT_USER, kUserExplorerPolicies, L"NoDrives", 5);
    const UndoSummary summary = UndoLast();
    EXPECT_EQ(summary.kept, 1);
    EXPECT_EQ(testing::ReadDword(HKEY_CURRENT_USER, kUserExplorerPolicies, L"NoDrives"), 5u);
    EXPECT_EQ(testing::ReadDword(HKEY_CURRENT_USER, kUserExplorerPolicies, L"NoViewOnDrive"), 4u);  // the others go back
    EXPECT_NE(std::find(undoLog_.begin(), undoLog_.end(),
                        L"Kept, changed after the run: HKCU\\" + std::wstring(kUserExplorerPolicies) + L"\\NoDrives"),
              undoLog_.end());
}

TEST_F(RunUndoTest, AJournalThatCannotBeWrittenIsSaidOnceAndTheRunGoesOn) {
    const std::wstring file = platform_.journal.MakeFile(L"not-a-folder", 1);
    platform_.platform.journalFolder = file + L"\\Journal";
    window_.ticked.fill(false);
    RunRepairs();
    const auto said = std::count_if(window_.lines.begin(), window_.lines.end(), [](const std::wstring& line) {
        return line.starts_with(L"The journal could not be written (");
    });
    EXPECT_EQ(said, 1);
    EXPECT_EQ(testing::ReadString(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Desktop\NameSpace\{645FF040-5081-101B-9F08-00AA002F954E})", L""),
              L"Recycle Bin");
    EXPECT_EQ(window_.lines.back(), L"}");
}

}  // namespace
}  // namespace tarvo::journal
