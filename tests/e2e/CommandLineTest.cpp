// tarvo-repair.exe end to end: scan, fix and undo on a damaged machine, a planted run, a killed fix. These
// tests change the machine, so they run only under Wine, in the test prefix that scripts/test makes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "RunningProgram.h"
#include "TarvoVersion.h"
#include "host/AppIdentity.h"
#include "host/TextCodec.h"
#include "host/UniqueHandle.h"
#include "journal/JournalFolder.h"
#include "journal/RunJournal.h"
#include "support/KeyLock.h"
#include "support/RegistryExport.h"
#include "support/RegistryProbe.h"
#include "support/ShellPolicyChecks.h"

using namespace tarvo::testing;

namespace {

constexpr wchar_t kUsbDevice[] = LR"(SYSTEM\CurrentControlSet\Enum\USB\VID_E2E&PID_0001\1)";
constexpr wchar_t kEmptyDriver[] = L"\\system32\\drivers\\tarvo-e2e-empty.sys";

std::wstring WindowsFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return folder;
}

// Starts tarvo-repair.exe with `arguments`, its standard output to `out` (NUL when none) and standard
// error to NUL. It runs without a console (DETACHED_PROCESS): a console host started for it could
// outlive it and hold the test's output open.
tarvo::host::UniqueKernelHandle StartCli(const std::wstring& arguments, HANDLE out = nullptr) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const tarvo::host::UniqueFileHandle nul(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));
    std::wstring commandLine = L"\"" + tarvo::host::ExecutableFolder() + L"\\tarvo-repair.exe\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out ? out : nul.Get();
    startup.hStdError = nul.Get();
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr, &startup, &info)) {
        return {};
    }
    const tarvo::host::UniqueKernelHandle thread(info.hThread);
    return tarvo::host::UniqueKernelHandle(info.hProcess);
}

struct CliResult {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out;  // UTF-8
};

// Runs tarvo-repair.exe with `arguments`, collects its standard output and waits for it.
CliResult RunCli(const std::wstring& arguments) {
    CliResult result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    tarvo::host::UniqueKernelHandle readEnd, writeEnd;
    if (!CreatePipe(readEnd.Put(), writeEnd.Put(), &inherit, 0)) return result;
    SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    const tarvo::host::UniqueKernelHandle process = StartCli(arguments, writeEnd.Get());
    if (!process) return result;
    writeEnd.Reset();  // the child holds the only write end now, so the read ends with it
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) result.out.append(buffer, read);
    WaitForSingleObject(process.Get(), 60000);
    GetExitCodeProcess(process.Get(), &result.exitCode);
    return result;
}

void SeedDamage() {
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    WriteKey(HKEY_LOCAL_MACHINE, kUsbDevice);
    const tarvo::host::UniqueFileHandle empty(CreateFileW((WindowsFolder() + kEmptyDriver).c_str(), GENERIC_WRITE, 0, nullptr,
                                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(empty);
}

// What Wine's prefix lacks or does its own way: the standard file types (Wine's cmd makes a key
// ".txt " of "assoc .txt = txtFile") and a chkntfs program for the check-disk reset to start.
void PrepareTestPrefix() {
    WriteString(HKEY_CLASSES_ROOT, L".exe", L"", L"exefile");
    WriteString(HKEY_CLASSES_ROOT, L".reg", L"", L"regfile");
    WriteString(HKEY_CLASSES_ROOT, L".txt", L"", L"txtfile");
    const std::wstring system32 = WindowsFolder() + L"\\system32\\";
    CopyFileW((system32 + L"netsh.exe").c_str(), (system32 + L"chkntfs.exe").c_str(), TRUE);
}

}  // namespace

TEST(CommandLine, ScanFindsTheDamageFixRepairsItAndUndoPutsItBack) {
    if (!InTestWinePrefix()) GTEST_SKIP() << "changes the machine: runs only in scripts/test's Wine prefix";
    PrepareTestPrefix();
    SeedDamage();
    const CliResult scan = RunCli(L"scan --json");
    EXPECT_EQ(scan.exitCode, 1u);
    EXPECT_NE(scan.out.find(R"({"number":6,"name":"task-manager","verdict":"needs-repair")"), std::string::npos) << scan.out;
    EXPECT_NE(scan.out.find(R"({"number":13,"name":"safe-mode","verdict":"needs-repair")"), std::string::npos);

    const CliResult fix = RunCli(L"fix all --usb-devices-yes --json");
    EXPECT_TRUE(fix.exitCode == 0 || fix.exitCode == 3010) << fix.exitCode << "\n" << fix.out;
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr"), 0u);
    EXPECT_EQ(GetFileAttributesW((WindowsFolder() + kEmptyDriver).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(RawKeyExists(HKEY_LOCAL_MACHINE, kUsbDevice));

    const CliResult undo = RunCli(L"undo");
    EXPECT_EQ(undo.exitCode, 0u) << undo.out;
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr"), 1u);
    EXPECT_NE(GetFileAttributesW((WindowsFolder() + kEmptyDriver).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(RawKeyExists(HKEY_LOCAL_MACHINE, kUsbDevice));
    // Leave the prefix healthy for the tests that follow.
    EXPECT_NE(RunCli(L"fix all --usb-devices-yes").exitCode, 1u);
}

// A run planted into the machine's journal (as a standard user can under ProgramData) whose manifest
// writes a value that no repair touches: undo refuses it by line and writes nothing.
TEST(CommandLineJournal, APlantedRunIsRefusedAndChangesNothing) {
    if (!InTestWinePrefix()) GTEST_SKIP() << "changes the machine: runs only in the test prefix under Wine";
    const std::wstring root = tarvo::journal::DefaultJournalRoot();
    std::wstring setAside;
    ASSERT_EQ(tarvo::journal::PrepareRoot(root, setAside), L"");
    SYSTEMTIME now{};
    GetSystemTime(&now);
    const std::wstring id = tarvo::journal::RunId(now) + L"-7";
    const std::wstring folder = root + L"\\" + id;
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::string manifest = "{\"journal\":2,\"run\":\"" + std::string(id.begin(), id.end()) + "\",\"started\":\"" +
                                 tarvo::host::ToUtf8(tarvo::journal::UtcText(now)) + "\"}\r\n" +
                                 R"({"change":1,"kind":"value","root":"HKLM","key":"Software\\Microsoft\\Windows\\CurrentVersion\\Run","name":"tarvo-e2e-planted","before":"present","type":1,"data":"6100"})"
                                 "\r\n";
    ASSERT_TRUE(tarvo::journal::WriteWholeFile(folder + L"\\manifest.jsonl", tarvo::host::ByteArray(manifest.begin(), manifest.end())));

    const CliResult undo = RunCli(L"undo " + id + L" --json");
    EXPECT_EQ(undo.exitCode, 13u) << undo.out;
    EXPECT_NE(undo.out.find(R"("refused":"line 2: no repair changes the value HKLM\\Software)"), std::string::npos);
    EXPECT_FALSE(ReadString(HKEY_LOCAL_MACHINE, LR"(Software\Microsoft\Windows\CurrentVersion\Run)", L"tarvo-e2e-planted"));
    const CliResult journal = RunCli(L"journal");
    EXPECT_NE(journal.out.find(std::string(id.begin(), id.end()) + "  "), std::string::npos) << journal.out;
    EXPECT_NE(journal.out.find("refused: line 2: no repair changes the value"), std::string::npos) << journal.out;
    EXPECT_TRUE(tarvo::journal::RemoveFolderTree(folder));
}

// The console program killed at several moments of a fix that deletes a large USB storage tree (one
// key of it locked against reading): whatever it had done, undo puts the tree back as it was, values,
// keys and the lock, byte for byte.
TEST(CommandLineJournal, AFixKilledAtAnyMomentIsPutBackByUndo) {
    if (!InTestWinePrefix()) GTEST_SKIP() << "changes the machine: runs only in the test prefix under Wine";
    const std::wstring storage = LR"(SYSTEM\CurrentControlSet\Enum\USBSTOR)";
    const std::wstring locked = storage + L"\\E2EKill\\Locked";
    const auto removeTree = [&] {  // also what an earlier, interrupted run of this test left
        tarvo::registry::UniqueRegKey key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, locked.c_str(), 0, WRITE_DAC, key.Put()) == ERROR_SUCCESS) {
            SECURITY_DESCRIPTOR open{};
            InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION);
            SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE);
            RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, &open);
        }
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (storage + L"\\E2EKill").c_str());
    };
    removeTree();
    for (int device = 0; device < 1500; ++device) {
        WriteDword(HKEY_LOCAL_MACHINE, storage + L"\\E2EKill\\Device" + std::to_wstring(device), L"Capabilities", device);
    }
    WriteString(HKEY_LOCAL_MACHINE, locked, L"FriendlyName", L"locked");
    // Locked for every round: undo must put the lock back too.
    const KeyLock lock(HKEY_LOCAL_MACHINE, locked);
    const std::vector<BYTE> lockedDacl = KeyDacl(HKEY_LOCAL_MACHINE, locked);
    for (const DWORD killAfterMs : {0u, 40u, 120u, 250u, 500u, 900u}) {
        SCOPED_TRACE(killAfterMs);
        const std::wstring before = ExportTree(HKEY_LOCAL_MACHINE, storage);
        const tarvo::host::UniqueKernelHandle process = StartCli(L"fix usb-drives");
        ASSERT_TRUE(process);
        if (WaitForSingleObject(process.Get(), killAfterMs) == WAIT_TIMEOUT) TerminateProcess(process.Get(), 9);
        WaitForSingleObject(process.Get(), 60000);

        const CliResult undo = RunCli(L"undo");
        EXPECT_NE(undo.exitCode, 1u) << undo.out;
        EXPECT_EQ(KeyDacl(HKEY_LOCAL_MACHINE, locked), lockedDacl);
        EXPECT_TRUE(ExportTree(HKEY_LOCAL_MACHINE, storage) == before) << "the tree differs after undo:\n" << undo.out;
    }
    removeTree();
}

// Changes nothing: runs everywhere. The files' version records carry this version too (ExecutableResourcesTest).
TEST(CommandLineArguments, TheVersionIsTheFilesVersion) {
    const CliResult version = RunCli(L"--version");
    EXPECT_EQ(version.exitCode, 0u);
    EXPECT_EQ(version.out, "tarvo-repair " TARVO_VERSION_STRING "\r\n");
}
