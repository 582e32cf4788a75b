// The journal records every change before it is made, a run goes on without one only when the user
// agrees, and undo tells the truth: what it could not put back can be tried again.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/RepairRun.h"
#include "app/RepairRunRecorder.h"
#include "host/SystemErrorText.h"
#include "journal/JournalFolder.h"
#include "journal/RunJournal.h"
#include "journal/RunUndo.h"
#include "registry/DaclApply.h"
#include "repairs/RepairSequence.h"
#include "repairs/UndoTargets.h"
#include "repairs/UsbRepairs.h"
#include "support/KeyLock.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistryExport.h"
#include "support/RegistryLinkKey.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"

namespace tarvo::journal {
namespace {

constexpr wchar_t kPoliciesSystem[] = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System)";
constexpr wchar_t kUsbStor[] = LR"(SYSTEM\CurrentControlSet\Enum\USBSTOR)";

// The key's owner as a SID string ("" when it cannot be read).
std::wstring KeyOwner(HKEY root, const std::wstring& path) {
    registry::UniqueRegKey key;
    if (RegOpenKeyExW(root, path.c_str(), REG_OPTION_OPEN_LINK, READ_CONTROL, key.Put()) != ERROR_SUCCESS) return {};
    host::ByteArray descriptor(4096);
    DWORD size = static_cast<DWORD>(descriptor.size());
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    wchar_t* text = nullptr;
    if (RegGetKeySecurity(key.Get(), OWNER_SECURITY_INFORMATION, descriptor.data(), &size) != ERROR_SUCCESS ||
        !GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted) || !owner || !ConvertSidToStringSidW(owner, &text)) {
        return {};
    }
    const host::UniqueLocalMemory owned(text);
    return text;
}

// Owner `type`, or with WinNullSid the account the test runs as (new keys get Administrators).
bool SetKeyOwner(HKEY root, const std::wstring& path, WELL_KNOWN_SID_TYPE type) {
    BYTE sid[SECURITY_MAX_SID_SIZE] = {};
    DWORD sidSize = sizeof sid;
    if (type == WinNullSid) {
        host::UniqueKernelHandle token;
        BYTE user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE] = {};
        DWORD size = sizeof user;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()) ||
            !GetTokenInformation(token.Get(), TokenUser, user, size, &size) ||
            !CopySid(sidSize, sid, reinterpret_cast<TOKEN_USER*>(user)->User.Sid)) {
            return false;
        }
    } else if (!CreateWellKnownSid(type, nullptr, sid, &sidSize)) {
        return false;
    }
    SECURITY_DESCRIPTOR descriptor{};
    registry::UniqueRegKey key;
    return InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorOwner(&descriptor, sid, FALSE) &&
           RegOpenKeyExW(root, path.c_str(), REG_OPTION_OPEN_LINK, WRITE_OWNER, key.Put()) == ERROR_SUCCESS &&
           RegSetKeySecurity(key.Get(), OWNER_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& start) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::wstring& line) { return line.starts_with(start); });
}

class FaithfulJournal : public testing::RegistrySandboxTest {
protected:
    FaithfulJournal() {
        platform_.windowsFolder = windows_.Path();
        testing::WriteDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr", 1);
        testing::WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
        window_.ticked[6] = true;  // Task Manager
    }
    void RunRepairs() { app::RepairRun(window_, registry_, platform_.platform).Run(); }
    std::wstring LastFolder() const {
        const std::optional<JournaledRun> last = LastRun(platform_.journal.Path());
        return last ? last->folder : std::wstring();
    }
    UndoSummary Undo(const std::wstring& folder, int* keptAlive = nullptr) {
        undoLog_.clear();
        return UndoRun(folder, repairs::UndoTargets(repairs::RepairSequence(), windows_.Path()),
                       [this](const std::wstring& line) { undoLog_.push_back(line); },
                       [keptAlive] { if (keptAlive) ++*keptAlive; });
    }

    testing::TempFolder windows_;
    app::TestRunPlatform platform_;
    app::RepairRunRecorder window_;
    testing::RecordingMessageBoxes boxes_;
    registry::cRegistry registry_{boxes_};
    std::vector<std::wstring> undoLog_;
};

TEST_F(FaithfulJournal, WhenTheJournalCannotBeWrittenTheRunAsksOnceAndANoChangesNothing) {
    platform_.platform.journalFolder = platform_.journal.MakeFile(L"not-a-folder", 1) + L"\\Journal";
    const std::wstring before = testing::ExportSandbox();
    window_.goOnWithoutJournal = false;
    RunRepairs();
    EXPECT_EQ(testing::ExportSandbox(), before);
    std::wstring reason = host::SystemErrorText(ERROR_PATH_NOT_FOUND);
    while (!reason.empty() && (reason.back() == L'.' || reason.back() == L' ')) reason.pop_back();
    const auto asked = std::count_if(window_.trace.begin(), window_.trace.end(), [](const std::wstring& line) {
        return line.starts_with(L"ask, No the default, ");
    });
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(std::any_of(window_.trace.begin(), window_.trace.end(), [&](const std::wstring& line) {
        return line.ends_with(L": The journal cannot be written (" + reason + L"). Go on without being able to undo this run?");
    }));
    EXPECT_TRUE(Contains(window_.lines, L"The journal cannot be written (" + reason + L"): the run stopped before "));

    window_.goOnWithoutJournal = true;  // with consent the changes are made and named as not undoable
    RunRepairs();
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr"), 0u);
    EXPECT_TRUE(Contains(window_.lines, L"Not undoable, made without a journal record: HKLM\\" + std::wstring(kPoliciesSystem)));
}

TEST_F(FaithfulJournal, AKeyUnlockedToBeReadIsRecordedFirstAndAKilledRunPutsItBack) {
    const std::wstring locked = std::wstring(kUsbStor) + L"\\Disk";
    testing::WriteDword(HKEY_LOCAL_MACHINE, locked, L"Capabilities", 16);
    std::vector<BYTE> lockedDacl;
    {
        const testing::KeyLock lock(HKEY_LOCAL_MACHINE, locked);
        lockedDacl = testing::KeyDacl(HKEY_LOCAL_MACHINE, locked);
        // The run as far as the unlock: the record, then the Everyone entry the read adds; then it dies.
        SYSTEMTIME now{};
        GetSystemTime(&now);
        {
            RunJournal journal(platform_.journal.Path(), now);
            registry::UniqueRegKey key;
            ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, locked.c_str(), REG_OPTION_OPEN_LINK, READ_CONTROL | WRITE_DAC, key.Put()),
                      ERROR_SUCCESS);
            host::ByteArray descriptor(4096);
            DWORD size = static_cast<DWORD>(descriptor.size());
            ASSERT_EQ(RegGetKeySecurity(key.Get(), OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                        descriptor.data(), &size), ERROR_SUCCESS);
            descriptor.resize(size);
            ASSERT_NE(journal.BeginUnlock(registry::RegistryRoot::LocalMachine, locked, descriptor), 0);
            registry::AccountAce everyone;
            everyone.accountName = L"everyone";
            everyone.accessMask = KEY_ALL_ACCESS;
            ASSERT_TRUE(registry::ApplyKeyDacl(key.Get(), everyone));
        }
        ASSERT_NE(testing::KeyDacl(HKEY_LOCAL_MACHINE, locked), lockedDacl);
        // Its owner changed too since the record: undo puts the owner back as well as the access list.
        const std::wstring owner = KeyOwner(HKEY_LOCAL_MACHINE, locked);
        ASSERT_TRUE(SetKeyOwner(HKEY_LOCAL_MACHINE, locked, owner == L"S-1-1-0" ? WinLocalSystemSid : WinWorldSid));
        ASSERT_NE(KeyOwner(HKEY_LOCAL_MACHINE, locked), owner);
        const UndoSummary summary = Undo(LastFolder());
        EXPECT_TRUE(summary.unfinished);
        EXPECT_EQ(summary.failed, 0);
        EXPECT_EQ(KeyOwner(HKEY_LOCAL_MACHINE, locked), owner);
        EXPECT_EQ(testing::KeyDacl(HKEY_LOCAL_MACHINE, locked), lockedDacl);  // byte for byte
        EXPECT_TRUE(Contains(undoLog_, L"This repair run did not finish"));
    }
}

TEST_F(FaithfulJournal, AFullRunRecordsTheUnlockBeforeTheTreeAndUndoGivesBackClassAndLock) {
    const std::wstring device = std::wstring(kUsbStor) + L"\\Disk";
    {
        registry::UniqueRegKey key;
        std::wstring keyClass(300, L'c');  // longer than the first buffer a class is read into
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, device.c_str(), 0, keyClass.data(), 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr),
                  ERROR_SUCCESS);
    }
    const std::vector<BYTE> openDacl = testing::KeyDacl(HKEY_LOCAL_MACHINE, device);
    const std::wstring newKeyOwner = KeyOwner(HKEY_LOCAL_MACHINE, device);
    ASSERT_TRUE(SetKeyOwner(HKEY_LOCAL_MACHINE, device, WinNullSid));
    const std::wstring owner = KeyOwner(HKEY_LOCAL_MACHINE, device);
    ASSERT_NE(owner, newKeyOwner);  // so a key undo recreates without its owner would show
    std::vector<BYTE> lockedDacl;
    {
        const testing::KeyLock lock(HKEY_LOCAL_MACHINE, device);
        lockedDacl = testing::KeyDacl(HKEY_LOCAL_MACHINE, device);
        window_.ticked[4] = true;  // USB drives: deletes the USBSTOR tree
        RunRepairs();
    }
    ASSERT_FALSE(testing::RawKeyExists(HKEY_LOCAL_MACHINE, kUsbStor));
    const ManifestReading manifest = ReadCheckedManifest(LastFolder(), nullptr);
    ASSERT_TRUE(manifest.refusal.empty()) << std::string(manifest.refusal.begin(), manifest.refusal.end());
    EXPECT_TRUE(manifest.ended);
    const auto kindAt = [&](const wchar_t* kind) {
        return std::find_if(manifest.changes.begin(), manifest.changes.end(),
                            [&](const JournaledChange& change) { return FieldText(change.record, "kind") == kind; });
    };
    ASSERT_NE(kindAt(L"unlock"), manifest.changes.end());
    EXPECT_LT(kindAt(L"unlock"), kindAt(L"tree"));

    int keptAlive = 0;
    EXPECT_EQ(Undo(LastFolder(), &keptAlive).failed, 0);
    EXPECT_GT(keptAlive, 0);
    EXPECT_EQ(testing::KeyDacl(HKEY_LOCAL_MACHINE, device), lockedDacl);
    EXPECT_EQ(KeyOwner(HKEY_LOCAL_MACHINE, device), owner);
    registry::UniqueRegKey key;  // the lock lifted again (the test's lock held the deleted key), then the class read
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, device.c_str(), 0, WRITE_DAC, key.Put()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, const_cast<BYTE*>(openDacl.data())), ERROR_SUCCESS);
    key.Reset();
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, device.c_str(), 0, KEY_READ, key.Put()), ERROR_SUCCESS);
    wchar_t keyClass[512] = {};
    DWORD length = 512;
    ASSERT_EQ(RegQueryInfoKeyW(key.Get(), keyClass, &length, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(keyClass, length), std::wstring(300, L'c'));
}

TEST_F(FaithfulJournal, AnUndoThatFailedPartWayIsNotMarkedUndoneAndCanBeRunAgain) {
    RunRepairs();
    const std::wstring folder = LastFolder();
    {
        const testing::KeyLock lock(HKEY_CURRENT_USER, kPoliciesSystem);  // the user's value cannot go back
        const UndoSummary first = Undo(folder);
        EXPECT_EQ(first.failed, 1);
        EXPECT_GT(first.restored, 0);
        EXPECT_TRUE(Contains(undoLog_, L"Some changes could not be put back: undo can be run again"));
    }
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr"), 1u);
    const ManifestReading partial = ReadCheckedManifest(folder, nullptr);
    EXPECT_FALSE(partial.undone);
    EXPECT_GT(partial.undoSteps, 0);
    // Undo recorded what it wrote over before writing: the machine's value, 0, as the fix left it.
    const std::optional<host::ByteArray> text = ReadWholeFile(folder + L"\\" + kManifestName);
    ASSERT_TRUE(text);
    EXPECT_NE(std::string(text->begin(), text->end()).find(R"(,"state":"present","type":4,"data":"00000000"})"), std::string::npos);
    const UndoSummary second = Undo(folder);
    EXPECT_TRUE(Contains(undoLog_, L"An earlier undo of this run did not complete"));
    EXPECT_FALSE(second.alreadyUndone);
    EXPECT_EQ(second.failed, 0);
    EXPECT_EQ(second.restored, 1);  // only what failed before
    EXPECT_EQ(testing::ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr"), 1u);
    EXPECT_TRUE(Undo(folder).alreadyUndone);
}

TEST_F(FaithfulJournal, AValueIsNeverWrittenThroughARegistryLink) {
    testing::WriteDword(HKEY_LOCAL_MACHINE, L"Software\\Elsewhere", L"DisableTaskMgr", 1);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kPoliciesSystem);
    const testing::RegistryLinkKey link(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"Software\\Elsewhere");
    RunRepairs();
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, L"Software\\Elsewhere", L"DisableTaskMgr"), 1u);
    EXPECT_TRUE(std::any_of(window_.lines.begin(), window_.lines.end(), [](const std::wstring& line) {
        return line.find(L"a registry link, not written through") != std::wstring::npos;
    }));
}

TEST_F(FaithfulJournal, ATreeDeletedAfterItsSavedCopyFailedIsNamedInTheManifestAndUndoCountsItAsNeverRecorded) {
    testing::WriteDword(HKEY_LOCAL_MACHINE, std::wstring(kUsbStor) + L"\\Disk", L"Capabilities", 16);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    std::wstring folder;
    {
        RunJournal journal(platform_.journal.Path(), now);
        folder = journal.Folder();
        // The tree's saved copy cannot be written: a folder holds its name.
        ASSERT_TRUE(CreateDirectoryW((folder + L"\\" + DataFileName(1, L"tree")).c_str(), nullptr));
        testing::RecordingRunHost host;
        repairs::RunContext context{host, registry_, windows_.Path(), nullptr, &journal};
        repairs::StepExecutor(context).RunGroup(repairs::UsbDriveReset());
        journal.Finish(false);
    }
    ASSERT_FALSE(testing::RawKeyExists(HKEY_LOCAL_MACHINE, kUsbStor));  // deleted with consent
    const ManifestReading manifest = ReadCheckedManifest(folder, nullptr);
    ASSERT_TRUE(manifest.refusal.empty()) << manifest.refusal;
    EXPECT_TRUE(manifest.ended);
    ASSERT_EQ(manifest.unrecorded.size(), 1u);
    EXPECT_EQ(manifest.unrecorded.front(), L"HKLM\\" + std::wstring(kUsbStor));
    const UndoSummary summary = Undo(folder);
    EXPECT_EQ(summary.unrecorded, 1);
    EXPECT_FALSE(summary.unfinished);
    EXPECT_TRUE(Contains(undoLog_, L"Never recorded, cannot be put back: HKLM\\" + std::wstring(kUsbStor)));
    EXPECT_TRUE(undoLog_.back().ends_with(L" 0 failed, 1 never recorded.")) << undoLog_.back();
}

TEST_F(FaithfulJournal, AnUndoWhoseOwnRecordCannotBeWrittenChangesNothing) {
    RunRepairs();
    const std::wstring folder = LastFolder();
    const std::wstring fixed = testing::ExportSandbox();
    const std::wstring manifest = folder + L"\\" + kManifestName;
    UndoSummary summary;
    {
        // Held open for reading with no one else allowed to write: undo can read it, not append to it.
        const host::UniqueFileHandle held(CreateFileW(manifest.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        summary = Undo(folder);
    }
    EXPECT_EQ(testing::ExportSandbox(), fixed);
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(summary.restored, 0);
    std::wstring reason = host::SystemErrorText(ERROR_SHARING_VIOLATION);
    while (!reason.empty() && (reason.back() == L'.' || reason.back() == L' ' || reason.back() == L'\n' || reason.back() == L'\r')) reason.pop_back();
    EXPECT_TRUE(Contains(undoLog_, L"The journal cannot be written (" + reason + L"): undo stopped before change ")) << undoLog_.front();
    EXPECT_EQ(Undo(folder).failed, 0);  // and it can be run again once it can
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr"), 1u);
}

}  // namespace
}  // namespace tarvo::journal
