// Planted runs: manifests and data files written by someone else into the journal. Undo checks the
// whole run before it changes anything, so each of these changes nothing and says which line failed.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <map>
#include <string>
#include <vector>

#include "host/UniqueHandle.h"
#include "journal/JournalFolder.h"
#include "journal/KeyTreeSnapshot.h"
#include "journal/RunJournal.h"
#include "journal/RunUndo.h"
#include "repairs/RepairSequence.h"
#include "repairs/UndoTargets.h"
#include "support/RegistryExport.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"

namespace tarvo::journal {
namespace {

constexpr wchar_t kRunId[] = L"20261207T101500Z";
constexpr char kHeader[] = R"({"journal":2,"run":"20261207T101500Z","started":"2026-12-07 10:15:00 UTC"})";
constexpr char kTaskManager[] =
    R"({"change":1,"kind":"value","root":"HKLM","key":"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System","name":"DisableTaskMgr","before":"present","type":4,"data":"01000000"})";
constexpr char kUsbTree[] =
    R"({"change":2,"kind":"tree","root":"HKLM","key":"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR","data":"0002.tree","keys":2,"values":1,"complete":true})";

host::ByteArray Bytes(const std::string& text) { return host::ByteArray(text.begin(), text.end()); }

host::ByteArray Descriptor(const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR made = nullptr;
    ULONG size = 0;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &made, &size));
    const host::UniqueLocalMemory owned(made);
    return host::ByteArray(static_cast<BYTE*>(made), static_cast<BYTE*>(made) + size);
}

// A two-key USB storage tree as a delete would have saved it, changed by `spoil`.
host::ByteArray UsbTree(void (*spoil)(KeyTreeSnapshot&)) {
    KeyTreeSnapshot tree;
    tree.keys.push_back({L"", false, {}, Descriptor(L"O:BAG:SYD:(A;CI;KA;;;BA)"), {}, {}});
    tree.keys.push_back({L"Disk&Ven_X", false, {}, {}, {{L"FriendlyName", REG_SZ, {'X', 0, 0, 0}}}, {}});
    spoil(tree);
    return SerializeSnapshot(tree);
}

class UndoRefusal : public testing::RegistrySandboxTest {};

// Each planted run, in a journal folder of its own, refused before anything of it is put back.
TEST_F(UndoRefusal, ChangesNothingAndNamesTheLine) {
    testing::TempFolder windows;
    testing::WriteDword(HKEY_LOCAL_MACHINE, LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System)", L"DisableTaskMgr", 0);
    std::string windowsInJson;  // the records name files by "%W%", the test's Windows folder
    for (const wchar_t c : windows.Path()) windowsInJson += c == L'\\' ? std::string("\\\\") : std::string(1, static_cast<char>(c));
    const struct {
        std::vector<std::string> records;               // after the header
        std::map<std::wstring, host::ByteArray> files;  // data files of the run folder
        const wchar_t* refusal;
    } planted[] = {
        {{R"({"change":1,"kind":"value","root":"HKLM","key":"Software\\Microsoft\\Windows\\CurrentVersion\\Run","name":"x","before":"present","type":1,"data":"6100"})"},
         {}, L"line 2: no repair changes the value"},
        {{kTaskManager, R"({"change":2,"kind":"file","path":"%W%\\inf\\..\\system32\\evil.dll","attributes":32,"data":"0002.file","size":3})"},
         {{L"0002.file", {1, 2, 3}}}, L"line 3: no repair deletes the file"},
        {{kTaskManager, kUsbTree}, {}, L"line 3: its saved tree 0002.tree cannot be read"},
        {{kTaskManager, kUsbTree},
         {{L"0002.tree", UsbTree([](KeyTreeSnapshot& tree) {
              tree.keys[1] = {L"Disk&Ven_X", true, {'\\', 0, '?', 0, '?', 0, '\\', 0, 'C', 0, ':', 0}, {}, {}, {}};
              tree.keys[0].values.push_back({L"v", REG_SZ, {}});
          })}},
         L"line 3: the saved tree holds a malformed link"},
        {{kTaskManager, kUsbTree}, {{L"0002.tree", UsbTree([](KeyTreeSnapshot& tree) { tree.keys[1].path = L"Other\\Disk&Ven_X"; })}},
         L"line 3: the saved tree holds a key outside the deleted tree"},
        {{kTaskManager, kUsbTree}, {{L"0002.tree", UsbTree([](KeyTreeSnapshot& tree) { tree.keys[1].path = std::wstring(L"Disk\0X", 6); })}},
         L"line 3: the saved tree holds a malformed key name"},
        {{kTaskManager, kUsbTree}, {{L"0002.tree", UsbTree([](KeyTreeSnapshot& tree) { tree.keys[0].security.resize(12); })}},
         L"line 3: the saved tree holds a malformed descriptor"},
        {{kTaskManager, kUsbTree},
         {{L"0002.tree", UsbTree([](KeyTreeSnapshot& tree) { tree.keys.push_back({L"Disk&Ven_X\\0001", false, {}, {}, {}, {}}); })}},
         L"line 3: the saved tree does not hold what its record says"},
        {{R"({"change":1,"kind":"file","path":"%W%\\setupapi.log","attributes":32,"data":"0001.file","size":9})"},
         {{L"0001.file", {1, 2, 3}}}, L"line 2: its saved copy is not the size recorded"},
    };
    const std::wstring before = testing::ExportSandbox();
    for (const auto& run : planted) {
        SCOPED_TRACE(::testing::Message() << run.refusal);
        testing::TempFolder journal;
        const std::wstring folder = journal.MakeFolder(kRunId);
        std::string manifest = std::string(kHeader) + "\r\n";
        for (std::string record : run.records) {
            if (const std::size_t at = record.find("%W%"); at != std::string::npos) record.replace(at, 3, windowsInJson);
            manifest += record + "\r\n";
        }
        ASSERT_TRUE(WriteWholeFile(folder + L"\\" + kManifestName, Bytes(manifest)));
        for (const auto& [name, bytes] : run.files) ASSERT_TRUE(WriteWholeFile(folder + L"\\" + name, bytes));

        std::vector<std::wstring> log;
        const UndoSummary summary = UndoRun(folder, repairs::UndoTargets(repairs::RepairSequence(), windows.Path()),
                                            [&](const std::wstring& line) { log.push_back(line); });
        EXPECT_TRUE(summary.refused.starts_with(run.refusal)) << std::string(summary.refused.begin(), summary.refused.end());
        EXPECT_EQ(log, std::vector<std::wstring>{RefusalLine(summary.refused)});
        EXPECT_EQ(testing::ExportSandbox(), before);
        EXPECT_EQ(summary.restored + summary.failed + summary.kept, 0);
        EXPECT_FALSE(ReadCheckedManifest(folder, nullptr).undone);  // not marked undone either
    }
}

}  // namespace
}  // namespace tarvo::journal
