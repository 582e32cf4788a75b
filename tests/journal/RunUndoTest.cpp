// Runs journaled and undone in the registry sandbox with a temporary Windows folder and journal root:
// every change is recorded before it is made, a run goes on without a journal only when the user
// agrees, and undo gives the registry and the files back byte for byte or says what it could not.
#include "journal/RunUndo.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/RepairRun.h"
#include "app/RepairRunRecorder.h"
#include "host/SystemErrorText.h"
#include "journal/JournalFolder.h"
#include "journal/JsonLine.h"
#include "journal/RunJournal.h"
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

using Strings = std::vector<std::wstring>;

constexpr wchar_t kUserExplorerPolicies[] = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\Explorer)";
constexpr wchar_t kPoliciesSystem[] = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System)";
constexpr wchar_t kWinlogon[] = LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon)";
constexpr wchar_t kUsbStor[] = LR"(SYSTEM\CurrentControlSet\Enum\USBSTOR)";
constexpr wchar_t kUsbStorDevice[] = LR"(SYSTEM\CurrentControlSet\Enum\USBSTOR\Disk&Ven_X)";

// Writes the bytes exactly as given, so string values carry whatever terminators the caller put in
// them.
void WriteRaw(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const host::ByteArray& data) {
    testing::WriteValue(root, key, name, type, data.data(), static_cast<DWORD>(data.size()));
}

// Every file below `folder` with its bytes and attributes, as sorted lines.
Strings ExportFiles(const std::wstring& folder) {
    Strings lines;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Cutting off the folder's length leaves the path relative to the folder, so exports taken
        // at different times compare. The attributes appear as a decimal number, so a lost
        // read-only or archive flag changes the line.
        std::wstring line = entry.path().wstring().substr(folder.size()) + L" " +
                            std::to_wstring(GetFileAttributesW(entry.path().c_str()));
        if (entry.is_regular_file()) {  // read here, not by the journal's own reader
            std::ifstream file(entry.path(), std::ios::binary);
            line += L" " + ToHex(host::ByteArray(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
        }
        lines.push_back(line);
    }
    // recursive_directory_iterator gives no order, so the lines are sorted before two exports are
    // compared.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The key's owner as a SID string ("" when it cannot be read).
std::wstring KeyOwner(HKEY root, const std::wstring& path) {
    registry::UniqueRegKey key;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // READ_CONTROL is the only access needed to read the owner. OPEN_LINK reads a link key's own
    // owner, not its target's.
    if (RegOpenKeyExW(root, path.c_str(), REG_OPTION_OPEN_LINK, READ_CONTROL, key.Put()) != ERROR_SUCCESS ||
        GetSecurityInfo(key.Get(), SE_REGISTRY_KEY, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return {};
    }
    // The owner SID points inside the descriptor that GetSecurityInfo allocated, so the descriptor
    // must stay alive until the SID has been turned into text.
    const host::UniqueLocalMemory ownedDescriptor(descriptor);
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(owner, &text)) return {};
    const host::UniqueLocalMemory owned(text);
    // The text is copied into the returned string before `owned` frees the buffer.
    return text;
}

// Makes the account the test runs as the key's owner (new keys get Administrators).
bool OwnKey(HKEY root, const std::wstring& path) {
    host::UniqueKernelHandle token;
    // The buffer holds a TOKEN_USER plus the largest possible SID, so a single GetTokenInformation
    // call fits without asking for the size first.
    BYTE user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE] = {};
    DWORD size = sizeof user;
    registry::UniqueRegKey key;
    // The steps run in order and stop at the first failure, which returns false. Opening with
    // WRITE_OWNER is what SetSecurityInfo needs to change the owner.
    return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()) &&
           GetTokenInformation(token.Get(), TokenUser, user, size, &size) &&
           RegOpenKeyExW(root, path.c_str(), REG_OPTION_OPEN_LINK, WRITE_OWNER, key.Put()) == ERROR_SUCCESS &&
           SetSecurityInfo(key.Get(), SE_REGISTRY_KEY, OWNER_SECURITY_INFORMATION,
                           reinterpret_cast<TOKEN_USER*>(user)->User.Sid, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

long Count(const Strings& lines, const std::wstring& start) {
    // Counts the lines that begin with `start`. An exact line counts too.
    return std::count_if(lines.begin(), lines.end(), [&](const std::wstring& line) { return line.starts_with(start); });
}

bool Contains(const Strings& lines, const std::wstring& start) { return Count(lines, start) > 0; }

// The system's text for `error` as the journal quotes it: without its closing full stop.
std::wstring ShortReason(DWORD error) {
    std::wstring reason = host::SystemErrorText(error);
    while (!reason.empty() && std::wstring(L". \r\n").find(reason.back()) != std::wstring::npos) reason.pop_back();
    return reason;
}

// Task Manager turned off for the machine and the user, and its option ticked; SeedDamagedMachine adds more.
class RunUndoTest : public testing::RegistrySandboxTest {
protected:
    RunUndoTest() {
        // The file repairs then work only inside the temporary folder.
        platform_.windowsFolder = windows_.Path();
        testing::WriteDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr", 1);
        testing::WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
        window_.ticked[6] = true;  // Task Manager
    }
    // Every option ticked over policies set, the shell replaced, autorun partly on, a USB storage tree
    // with subkeys and values of several types, and driver files.
    void SeedDamagedMachine() {
        testing::WriteDword(HKEY_CURRENT_USER, kUserExplorerPolicies, L"NoDrives", 0x3FFFFFF);
        testing::WriteDword(HKEY_CURRENT_USER, kUserExplorerPolicies, L"NoViewOnDrive", 4);
        testing::WriteDword(HKEY_LOCAL_MACHINE, kUserExplorerPolicies, L"NoFolderOptions", 1);
        testing::WriteDword(HKEY_LOCAL_MACHINE, kUserExplorerPolicies, L"NoDriveTypeAutoRun", 0x91);
        testing::WriteString(HKEY_LOCAL_MACHINE, kWinlogon, L"shell", L"evil.exe");
        registry::UniqueRegKey device;
        std::wstring keyClass(300, L'c');  // longer than the first buffer a class is read into
        // The long class is kept on the key, and the first test reads it back after undo.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kUsbStorDevice, 0, keyClass.data(), 0, KEY_ALL_ACCESS, nullptr,
                                  device.Put(), nullptr),
                  ERROR_SUCCESS);
        const std::wstring instance = std::wstring(kUsbStorDevice) + L"\\0001";
        // A REG_SZ value is UTF-16 little endian: here 'X' followed by a two-byte terminator.
        WriteRaw(HKEY_LOCAL_MACHINE, instance, L"FriendlyName", REG_SZ, {'X', 0, 0, 0});
        // A multi-string holds "a" and "b", each terminated, and then one more empty terminator
        // ends the list.
        WriteRaw(HKEY_LOCAL_MACHINE, instance, L"HardwareID", REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0});
        WriteRaw(HKEY_LOCAL_MACHINE, instance, L"Capabilities", REG_DWORD, {0x10, 0, 0, 0});
        WriteRaw(HKEY_LOCAL_MACHINE, instance, L"Blob", REG_BINARY, {1, 2, 3, 0xFF});
        WriteRaw(HKEY_LOCAL_MACHINE, instance, L"Size", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8});
        // L"" is the key's default (unnamed) value, under a subkey whose name has a space.
        WriteRaw(HKEY_LOCAL_MACHINE, instance + L"\\Device Parameters", L"", REG_EXPAND_SZ, {'%', 0, 'A', 0, '%', 0, 0, 0});
        // The longest key and value names.
        WriteRaw(HKEY_LOCAL_MACHINE, instance + L"\\" + std::wstring(255, L'k'), std::wstring(16383, L'n'), REG_SZ, {0, 0});
        WriteRaw(HKEY_LOCAL_MACHINE, L"SYSTEM\\MountedDevices", L"\\DosDevices\\E:", REG_BINARY, {0xAA, 0xBB});
        windows_.MakeFolder(L"inf");
        windows_.MakeFolder(L"system32\\drivers");
        windows_.MakeFile(L"inf\\oem5.inf", 40);
        // Read-only plus archive, so undo must restore the attributes as well as the bytes.
        windows_.MakeFile(L"inf\\oem5.PNF", 7, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
        windows_.MakeFile(L"inf\\machine.inf", 3);
        windows_.MakeFile(L"inf\\INFCACHE.1", 12);
        windows_.MakeFile(L"setupapi.log", 30);
        // A file with no contents, so an empty file must come back as empty.
        windows_.MakeFile(L"system32\\drivers\\bad.sys", 0);
        window_.TickAll();
        window_.answerYes = true;
        window_.folderText = L"D:\\Apps";
    }
    // The run writes its journal under platform_.journal and reports through window_.
    void RunRepairs() { app::RepairRun(window_, registry_, platform_.platform).Run(); }
    std::wstring LastFolder() const {
        // LastRun reads the journal root. An empty folder name is returned when no run is found.
        const std::optional<JournaledRun> last = LastRun(platform_.journal.Path());
        return last ? last->folder : std::wstring();
    }
    // The log is cleared first, so each call's lines stand alone. The targets come from the same
    // repair sequence and temporary Windows folder as the run. The keep-alive callback only counts
    // when a counter is passed.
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
    // Declared after boxes_, so boxes_ exists by the time registry_ is built with a reference to
    // it.
    registry::cRegistry registry_{boxes_};
    Strings undoLog_;
};

TEST_F(RunUndoTest, EveryOptionRepairedThenUndoneGivesBackTheSeededRegistryAndFilesByteForByte) {
    SeedDamagedMachine();
    const std::wstring registryBefore = testing::ExportSandbox();
    const Strings filesBefore = ExportFiles(windows_.Path());
    // The device key's access list before it is locked, used later to open the key again.
    const std::vector<BYTE> openDacl = testing::KeyDacl(HKEY_LOCAL_MACHINE, kUsbStorDevice);
    // The owner a freshly created key gets, kept to compare against.
    const std::wstring newKeyOwner = KeyOwner(HKEY_LOCAL_MACHINE, kUsbStorDevice);
    // Gives the key an owner different from the default, so a restore that lets the owner fall
    // back to the default fails the test.
    ASSERT_TRUE(OwnKey(HKEY_LOCAL_MACHINE, kUsbStorDevice));
    const std::wstring owner = KeyOwner(HKEY_LOCAL_MACHINE, kUsbStorDevice);
    ASSERT_NE(owner, newKeyOwner);  // so a key undo recreates without its owner would show
    {
        const testing::KeyLock lock(HKEY_LOCAL_MACHINE, kUsbStorDevice);  // to be unlocked before it can be read
        const std::vector<BYTE> lockedDacl = testing::KeyDacl(HKEY_LOCAL_MACHINE, kUsbStorDevice);
        RunRepairs();
        // These three checks show the run really deleted the tree, removed the driver file and
        // reset the shell before undo is tested.
        ASSERT_FALSE(testing::RawKeyExists(HKEY_LOCAL_MACHINE, kUsbStor));
        ASSERT_FALSE(windows_.Exists(L"inf\\oem5.inf"));
        ASSERT_EQ(testing::ReadString(HKEY_LOCAL_MACHINE, kWinlogon, L"shell"), L"Explorer.exe");
        const ManifestReading manifest = ReadCheckedManifest(LastFolder(), nullptr);
        ASSERT_TRUE(manifest.refusal.empty()) << manifest.refusal;
        EXPECT_TRUE(manifest.ended);
        // Finds the first journaled change whose record has the given kind.
        const auto kindAt = [&](const wchar_t* kind) {
            return std::find_if(manifest.changes.begin(), manifest.changes.end(),
                                [&](const JournaledChange& change) { return FieldText(change.record, "kind") == kind; });
        };
        ASSERT_NE(kindAt(L"unlock"), manifest.changes.end());
        // The unlock must be journaled before the tree it opened up is deleted.
        EXPECT_LT(kindAt(L"unlock"), kindAt(L"tree"));

        testing::WriteDword(HKEY_CURRENT_USER, kUserExplorerPolicies, L"NoDrives", 5);  // changed after the run
        int keptAlive = 0;
        const UndoSummary summary = Undo(LastFolder(), &keptAlive);
        // On failure, the last undo line is printed to show why.
        EXPECT_EQ(summary.failed, 0) << undoLog_.back();
        // Only NoDrives was changed after the run, so exactly one change is kept.
        EXPECT_EQ(summary.kept, 1);
        const std::wstring noDrives = L"HKCU\\" + std::wstring(kUserExplorerPolicies) + L"\\NoDrives";
        EXPECT_EQ(Count(undoLog_, L"Kept, changed after the run: " + noDrives), 1);
        EXPECT_EQ(summary.notReversible, 6);  // the six commands
        // Undo called the keep-alive callback at least once during its work.
        EXPECT_GT(keptAlive, 0);
        // The device key is back with the lock and the owner it had.
        EXPECT_EQ(testing::KeyDacl(HKEY_LOCAL_MACHINE, kUsbStorDevice), lockedDacl);
        EXPECT_EQ(KeyOwner(HKEY_LOCAL_MACHINE, kUsbStorDevice), owner);
    }
    // Lift the restored lock (the KeyLock held the deleted key) so the tree and its class can be read.
    registry::UniqueRegKey device;
    // Opened with WRITE_DAC only. As the key's owner, the test account may rewrite the access list
    // even under the lock.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUsbStorDevice, 0, WRITE_DAC, device.Put()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetKeySecurity(device.Get(), DACL_SECURITY_INFORMATION, const_cast<BYTE*>(openDacl.data())), ERROR_SUCCESS);
    // Undo left the later value of 5 alone.
    EXPECT_EQ(testing::ReadDword(HKEY_CURRENT_USER, kUserExplorerPolicies, L"NoDrives"), 5u);
    testing::WriteDword(HKEY_CURRENT_USER, kUserExplorerPolicies, L"NoDrives", 0x3FFFFFF);  // as seeded, for the rest
    // With the lock lifted and NoDrives set back, the whole sandbox must match its state before
    // the run.
    EXPECT_EQ(testing::ExportSandbox(), registryBefore);
    EXPECT_EQ(ExportFiles(windows_.Path()), filesBefore);
    device.Reset();
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUsbStorDevice, 0, KEY_READ | KEY_CREATE_SUB_KEY, device.Put()),
              ERROR_SUCCESS);
    // 512 characters is more than the 300 that the seeded class needs.
    wchar_t keyClass[512] = {};
    // On return, the length is the class length without its terminator.
    DWORD length = 512;
    ASSERT_EQ(RegQueryInfoKeyW(device.Get(), keyClass, &length, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(keyClass, length), std::wstring(300, L'c'));
    // A key brought back volatile would be lost at the next restart, and refuses a lasting subkey.
    registry::UniqueRegKey lasting;
    EXPECT_EQ(RegCreateKeyExW(device.Get(), L"Lasting", 0, nullptr, 0, KEY_READ, nullptr, lasting.Put(), nullptr),
              ERROR_SUCCESS);
}

TEST_F(RunUndoTest, ARunCutShortAfterItsKthChangeIsUndoneUpToThatChange) {
    SeedDamagedMachine();
    const std::wstring registryBefore = testing::ExportSandbox();
    const Strings filesBefore = ExportFiles(windows_.Path());
    // Each round cuts the run short after a different number of changes. Because each undo must
    // bring back the seeded state, the next round starts from that same state.
    for (const int changes : {1, 9, 40}) {
        SCOPED_TRACE(changes);
        SYSTEMTIME start{};
        GetSystemTime(&start);
        {
            // The journal and executor live only inside this scope, so they are gone before undo
            // reads the folder.
            RunJournal journal(platform_.journal.Path(), start);
            testing::RecordingRunHost host;
            host.ticked.fill(true);
            host.answer = true;
            host.folderText = L"D:\\Apps";
            repairs::RunContext context{host, registry_, windows_.Path(), &platform_.launcher, &journal};
            repairs::StepExecutor executor(context);
            // Ends the run after exactly `changes` changes, as if it had been cut short there.
            executor.StopAfterChanges(changes);
            executor.RunSequence(repairs::RepairSequence());
            EXPECT_EQ(executor.ChangesMade(), changes);
            // At least one change must show, or the undo check that follows would prove nothing.
            EXPECT_TRUE(testing::ExportSandbox() != registryBefore || ExportFiles(windows_.Path()) != filesBefore);
        }
        // Undo is given the folder of the run that was just cut short.
        EXPECT_EQ(Undo(LastFolder()).failed, 0);
        EXPECT_EQ(testing::ExportSandbox(), registryBefore);
        EXPECT_EQ(ExportFiles(windows_.Path()), filesBefore);
    }
}

TEST_F(RunUndoTest, WhenTheJournalCannotBeWrittenTheRunAsksOnceAndANoChangesNothing) {
    // The journal folder sits under a plain file, so creating it fails with a path-not-found
    // error.
    platform_.platform.journalFolder = platform_.journal.MakeFile(L"not-a-folder", 1) + L"\\Journal";
    const std::wstring before = testing::ExportSandbox();
    // The user declines to go on without a journal.
    window_.goOnWithoutJournal = false;
    RunRepairs();
    // Declining leaves the registry exactly as it was.
    EXPECT_EQ(testing::ExportSandbox(), before);
    const std::wstring reason = ShortReason(ERROR_PATH_NOT_FOUND);
    // The question is asked exactly once, with No as the default answer.
    EXPECT_EQ(Count(window_.trace, L"ask, No the default, "), 1);
    EXPECT_TRUE(std::any_of(window_.trace.begin(), window_.trace.end(), [&](const std::wstring& line) {
        return line.ends_with(L": The journal cannot be written (" + reason + L"). Go on without being able to undo this run?");
    }));
    EXPECT_TRUE(Contains(window_.lines, L"The journal cannot be written (" + reason + L"): the run stopped before "));

    window_.goOnWithoutJournal = true;  // with consent: made, named as not undoable, the failure said once
    RunRepairs();
    // The fix is made even though there is no journal.
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr"), 0u);
    EXPECT_TRUE(Contains(window_.lines, L"Not undoable, made without a journal record: HKLM\\" + std::wstring(kPoliciesSystem)));
    // The journal failure is reported once, not once for each change.
    EXPECT_EQ(Count(window_.lines, L"The journal could not be written ("), 1);
    EXPECT_EQ(window_.lines.back(), L"}");
}

TEST_F(RunUndoTest, AKeyUnlockedToBeReadIsRecordedFirstAndAKilledRunPutsItBack) {
    // The USBSTOR subkey that the lock and the simulated run work on.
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
            // Shrinks the buffer to the descriptor's real size before it is journaled.
            descriptor.resize(size);
            // The unlock record is written before the access list changes. A nonzero return means
            // the record was made.
            ASSERT_NE(journal.BeginUnlock(registry::RegistryRoot::LocalMachine, locked, descriptor), 0);
            // The Everyone entry with full access that the run adds so it can read the key.
            registry::AccountAce everyone{.accountName = L"everyone", .accessMask = KEY_ALL_ACCESS};
            ASSERT_TRUE(registry::ApplyKeyDacl(key.Get(), everyone));
        }
        ASSERT_NE(testing::KeyDacl(HKEY_LOCAL_MACHINE, locked), lockedDacl);
        // Its owner changed too since the record: undo puts the owner back as well as the access list.
        const std::wstring owner = KeyOwner(HKEY_LOCAL_MACHINE, locked);
        // Changes the owner after the record, so undo must put back the owner as well as the
        // access list.
        ASSERT_TRUE(OwnKey(HKEY_LOCAL_MACHINE, locked));
        ASSERT_NE(KeyOwner(HKEY_LOCAL_MACHINE, locked), owner);
        const UndoSummary summary = Undo(LastFolder());
        // A journal that was never finished is reported as unfinished, not as failed.
        EXPECT_TRUE(summary.unfinished);
        EXPECT_EQ(summary.failed, 0);
        EXPECT_EQ(KeyOwner(HKEY_LOCAL_MACHINE, locked), owner);
        EXPECT_EQ(testing::KeyDacl(HKEY_LOCAL_MACHINE, locked), lockedDacl);  // byte for byte
        EXPECT_TRUE(Contains(undoLog_, L"This repair run did not finish"));
    }
}

TEST_F(RunUndoTest, AnUndoThatFailedPartWayIsNotMarkedUndoneAndCanBeRunAgainOnce) {
    RunRepairs();
    const std::wstring folder = LastFolder();
    {
        // While the HKCU key is locked, undo cannot write back the user's DisableTaskMgr.
        const testing::KeyLock lock(HKEY_CURRENT_USER, kPoliciesSystem);  // the user's value cannot go back
        const UndoSummary first = Undo(folder);
        // Only the locked value fails. The other changes are restored.
        EXPECT_EQ(first.failed, 1);
        EXPECT_GT(first.restored, 0);
        EXPECT_TRUE(Contains(undoLog_, L"Some changes could not be put back: undo can be run again"));
    }
    // The machine's value was restored despite the failure on the user's key.
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr"), 1u);
    const ManifestReading partial = ReadCheckedManifest(folder, nullptr);
    // A partial undo leaves the run not marked as undone and records its own steps.
    EXPECT_FALSE(partial.undone);
    EXPECT_GT(partial.undoSteps, 0);
    // Undo recorded what it wrote over before writing: the machine's value, 0, as the fix left it.
    const std::optional<host::ByteArray> text = ReadWholeFile(folder + L"\\" + kManifestName);
    ASSERT_TRUE(text);
    // Type 4 is REG_DWORD. Data 00000000 is the 0 that the fix wrote and that undo recorded before
    // overwriting it.
    EXPECT_NE(std::string(text->begin(), text->end()).find(R"(,"state":"present","type":4,"data":"00000000"})"), std::string::npos);
    const UndoSummary second = Undo(folder);
    // The second undo notices that the first one did not complete.
    EXPECT_TRUE(Contains(undoLog_, L"An earlier undo of this run did not complete"));
    EXPECT_FALSE(second.alreadyUndone);
    EXPECT_EQ(second.failed, 0);
    EXPECT_EQ(second.restored, 1);  // only what failed before
    EXPECT_EQ(testing::ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr"), 1u);
    ASSERT_TRUE(LastRun(platform_.journal.Path()));
    // Once the retry succeeds, the run is marked as undone.
    EXPECT_TRUE(LastRun(platform_.journal.Path())->undone);

    testing::WriteDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr", 7);  // after the undo: left alone
    const std::wstring undone = testing::ExportSandbox();
    // A run already undone restores nothing, so the later value of 7 stays.
    const UndoSummary third = Undo(folder);
    EXPECT_EQ(third.restored, 0);
    EXPECT_EQ(testing::ExportSandbox(), undone);
}

TEST_F(RunUndoTest, AValueIsNeverWrittenThroughARegistryLink) {
    testing::WriteDword(HKEY_LOCAL_MACHINE, L"Software\\Elsewhere", L"DisableTaskMgr", 1);
    // The real key is deleted so a link key can take its place, pointing to Software\Elsewhere.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kPoliciesSystem);
    const testing::RegistryLinkKey link(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"Software\\Elsewhere");
    RunRepairs();
    // The value behind the link keeps its 1, so the fix did not write through the link.
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, L"Software\\Elsewhere", L"DisableTaskMgr"), 1u);
    EXPECT_TRUE(std::any_of(window_.lines.begin(), window_.lines.end(), [](const std::wstring& line) {
        return line.find(L"a registry link, not written through") != std::wstring::npos;
    }));
    EXPECT_EQ(ReadCheckedManifest(LastFolder(), nullptr).refusal, L"");  // the refusal recorded nothing
}

TEST_F(RunUndoTest, ATreeDeletedAfterItsSavedCopyFailedIsNamedInTheManifestAndUndoCountsItAsNeverRecorded) {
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
        // Runs only the USB reset group, with no launcher.
        repairs::StepExecutor(context).RunGroup(repairs::UsbDriveReset());
        // The journal is finished, so undo does not treat the run as unfinished.
        journal.Finish(false);
    }
    ASSERT_FALSE(testing::RawKeyExists(HKEY_LOCAL_MACHINE, kUsbStor));  // deleted with consent
    const ManifestReading manifest = ReadCheckedManifest(folder, nullptr);
    ASSERT_TRUE(manifest.refusal.empty()) << manifest.refusal;
    EXPECT_TRUE(manifest.ended);
    // Exactly one change was made without a record, and it is named by its full path.
    ASSERT_EQ(manifest.unrecorded.size(), 1u);
    EXPECT_EQ(manifest.unrecorded.front(), L"HKLM\\" + std::wstring(kUsbStor));
    const UndoSummary summary = Undo(folder);
    EXPECT_EQ(summary.unrecorded, 1);
    EXPECT_FALSE(summary.unfinished);
    EXPECT_TRUE(Contains(undoLog_, L"Never recorded, cannot be put back: HKLM\\" + std::wstring(kUsbStor)));
    // The summary line counts the tree as never recorded, not as failed.
    EXPECT_TRUE(undoLog_.back().ends_with(L" 0 failed, 1 never recorded.")) << undoLog_.back();
}

TEST_F(RunUndoTest, AnUndoWhoseOwnRecordCannotBeWrittenChangesNothing) {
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
    // Undo that cannot write its own record changes nothing in the registry.
    EXPECT_EQ(testing::ExportSandbox(), fixed);
    // The write failure counts as one failure, and nothing is restored.
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(summary.restored, 0);
    const std::wstring reason = ShortReason(ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(Contains(undoLog_, L"The journal cannot be written (" + reason + L"): undo stopped before change ")) << undoLog_.front();
    EXPECT_EQ(Undo(folder).failed, 0);  // and it can be run again once it can
    // The second undo, once it can write, restores the machine's DisableTaskMgr.
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr"), 1u);
}

}  // namespace
}  // namespace tarvo::journal
