// The manifest checks: every line a record the journal writes, in its order, naming only what the
// repair tables change. Each corruption below was once applied, or silently dropped, by undo. Then
// planted runs, manifests and data files written by someone else into the journal: undo checks the
// whole run before it changes anything, so each of these changes nothing and says which line failed.
#include "journal/ManifestCheck.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "host/UniqueHandle.h"
#include "journal/JournalFolder.h"
#include "journal/KeyTreeSnapshot.h"
#include "journal/RunJournal.h"
#include "journal/RunUndo.h"
#include "journal/SddlBytes.h"
#include "repairs/RepairSequence.h"
#include "repairs/UndoTargets.h"
#include "support/RegistryExport.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"

namespace tarvo::journal {
namespace {

// The header's run field and start time must match this id: 20261207T101500Z corresponds to
// 2026-12-07 10:15:00 UTC, and a change to either is refused.
constexpr wchar_t kRunId[] = L"20261207T101500Z";
const std::string kHeader = R"({"journal":2,"run":"20261207T101500Z","started":"2026-12-07 10:15:00 UTC"})";
// Change 1 records DisableTaskMgr as present before the change, with type 4 (REG_DWORD) and data
// 01000000, the little-endian bytes of 1.
const std::string kValue =
    R"({"change":1,"kind":"value","root":"HKLM","key":"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System","name":"DisableTaskMgr","before":"present","type":4,"data":"01000000"})";
// The outcome of change 1, giving the value as the repair left it: 0.
const std::string kValueDone = R"({"change":1,"outcome":"done","after":"present","afterType":4,"afterData":"00000000"})";
// The counts match UsbTree's snapshot, which has two keys and one value. The data file name must
// be the change number, padded to four digits, followed by ".tree".
const std::string kTree =
    R"({"change":2,"kind":"tree","root":"HKLM","key":"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR","data":"0002.tree","keys":2,"values":1,"complete":true})";

// Each line, the last included, ends in CRLF, so a complete manifest ends with a line break; text
// appended after Lines without one is read as a record cut short.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The scope is built only once, from the repair sequence with C:\windows as the Windows folder, so
// the file paths in the corruptions are judged against that folder.
ManifestReading Check(const std::string& text) {
    static const UndoScope scope = repairs::UndoTargets(repairs::RepairSequence(), L"C:\\windows");
    return CheckManifest(text, kRunId, &scope);
}

TEST(ManifestCheck, ARecordCutShortAtTheEndIsTheRunsEndNotARefusal) {
    // The last record has no line break and stops mid-field. It is read as the run's end, with no
    // refusal, and only change 1 is counted.
    const ManifestReading reading = Check(Lines({kHeader, kValue}) + R"({"change":2,"kind":"tr)");
    EXPECT_EQ(reading.refusal, L"");
    EXPECT_TRUE(reading.cutShort);
    EXPECT_EQ(reading.changes.size(), 1u);
}

// `line` with the first `from` in it replaced by `to`.
std::string With(std::string line, const std::string& from, const std::string& to) {
    // `from` must occur in `line`; otherwise find yields npos and replace throws
    // std::out_of_range.
    line.replace(line.find(from), from.size(), to);
    return line;
}

// A deleted file as change 1: `path` as JSON text, then `rest`.
std::string File(const std::string& path, const std::string& rest = R"("attributes":32,"data":"0001.file","size":4)") {
    return R"({"change":1,"kind":"file","path":")" + path + "\"," + rest + "}";
}

// Each entry pairs a manifest with the start of its expected refusal, and lines are counted from 1
// at the header. For example, a repeated "type" key is refused as not a JSON object, and a number
// too large for 64 bits is refused as out of range, not as malformed.
TEST(ManifestCheck, EveryCorruptionIsRefusedWithItsLine) {
    const std::string type = R"("type":4)";
    const std::string policies = R"(Policies\\System)";
    const struct {
        std::string text;
        const wchar_t* refusal;  // its start
    } corruptions[] = {
        {Lines({kHeader, "{oops", kValue}), L"line 2: not a JSON object"},
        {Lines({kHeader, "", kValue}), L"line 2: an empty line"},
        {Lines({kHeader, kValue + "x"}), L"line 2: not a JSON object"},
        {Lines({kHeader, With(kValue, type, R"("type":4,"type":1)")}), L"line 2: not a JSON object"},
        {Lines({kValue}), L"line 1: not a journal header"},
        {Lines({With(kHeader, "101500Z", "101501Z")}), L"line 1: the header names another run"},
        {Lines({With(kHeader, "10:15:00", "10:15:09")}), L"line 1: the start time does not match"},
        {Lines({With(kHeader, "12-07", "12-0:")}), L"line 1: malformed start time"},
        {Lines({With(kHeader, "12-07", "02-30")}), L"line 1: malformed start time"},
        {Lines({With(kHeader, R"("journal":2)", R"("journal":4)")}), L"line 1: journal is out of range"},
        {Lines({kHeader, With(kValue, type, R"("type":"abc")")}), L"line 2: type is not a whole number"},
        {Lines({kHeader, With(kValue, type, R"("type":-1)")}), L"line 2: type is out of range"},
        {Lines({kHeader, With(kValue, type, R"("type":99999999999)")}), L"line 2: type is out of range"},
        {Lines({kHeader, With(kValue, type, R"("type":99999999999999999999999)")}), L"line 2: type is out of range"},
        {Lines({kHeader, With(kValue, "01000000", "0100000")}), L"line 2: malformed data"},
        {Lines({kHeader, With(kValue, policies, R"(Policies\u0000\\System)")}), L"line 2: malformed key"},
        {Lines({kHeader, With(kValue, policies, R"(Policies\\\\System)")}), L"line 2: malformed key"},
        {Lines({kHeader, With(kValue, R"("key":"Software)", R"("key":"\\Software)")}), L"line 2: malformed key"},
        {Lines({kHeader, With(kValue, R"("change":1)", R"("change":100000000)")}), L"line 2: change is out of range"},
        {Lines({kHeader, kValue, R"({"undoing":2})"}), L"line 3: undoing is out of range"},
        {Lines({kHeader, kValue, kValueDone, kTree, R"({"undoing":2,"key":"SYSTEM\\Evil","descriptor":"00"})"}),
         L"line 5: an undo record outside its change"},
        {Lines({kHeader, kValue, kValueDone, kTree,
                R"({"undoing":2,"key":"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR"})"}),
         L"line 5: missing field \"descriptor\""},
        {Lines({kHeader, With(kValue, R"("HKLM")", R"("HKXX")")}), L"line 2: unknown root"},
        {Lines({kHeader, With(kValue, "DisableTaskMgr", "Evil")}), L"line 2: no repair changes the value"},
        {Lines({kHeader, With(kValue, type, R"("type":4,"created":"Software\\Classes")")}), L"line 2: created key"},
        {Lines({kHeader, With(kValue, type, R"("type":4,"link":"x")")}), L"line 2: unexpected field"},
        {Lines({kHeader, kValue, kValue}), L"line 3: change 1 where change 2 was due"},
        {Lines({kHeader, R"({"unrecorded":""})"}), L"line 2: malformed unrecorded change"},
        {Lines({kHeader, R"({"ended":"2026-12-07 10:16:00 UTC","status":"done"})", R"({"unrecorded":"HKLM\\X"})"}),
         L"line 3: a change after the run ended"},
        {Lines({kHeader, kValue, kValueDone, kValueDone}), L"line 4: a second outcome of change 1"},
        {Lines({kHeader, kValueDone}), L"line 2: an outcome of change 1, which was never"},
        {Lines({kHeader, R"({"change":1,"kind":"service","name":"x"})"}), L"line 2: unknown kind of change"},
        {Lines({kHeader, kValue, With(kTree, R"(Enum\\USBSTOR)", "Services")}),
         L"line 3: no repair deletes the key tree HKLM\\SYSTEM\\CurrentControlSet\\Services"},
        {Lines({kHeader, kValue, With(kTree, "0002.tree", R"(..\\..\\x.tree)")}),
         L"line 3: data file name is not 0002.tree"},
        {Lines({kHeader, kValue, With(kTree, R"("keys":2)", R"("keys":0)")}), L"line 3: keys is out of range"},
        {Lines({kHeader, File(R"(C:\\windows\\inf\\oem1\\..\\..\\system32\\evil.dll)")}),
         L"line 2: no repair deletes the file"},
        {Lines({kHeader, File(R"(C:\\Users\\Public\\oem1.inf)")}), L"line 2: no repair deletes the file"},
        {Lines({kHeader, File(R"(C:\\windows\\inf\\oem1.inf:evil)")}), L"line 2: no repair deletes the file"},
        {Lines({kHeader, File(R"(C:\\windows\\system32\\drivers\\nul.sys)", R"("attributes":32)")}),
         L"line 2: no repair deletes the file"},
        {Lines({kHeader, File(R"(C:\\windows\\system32\\drivers\\COM9.sys)", R"("attributes":32)")}),
         L"line 2: no repair deletes the file"},
        {Lines({kHeader,
                File(R"(C:\\windows\\system32\\drivers\\x.sys)", R"("attributes":32,"data":"0001.file","size":5)")}),
         L"line 2: a driver file the repairs delete only when empty"},
        {Lines({kHeader, File(R"(C:\\windows\\setupapi.log)", R"("attributes":16,"data":"0001.file","size":5)")}),
         L"line 2: the attributes are not a file's"},
        {Lines({kHeader, R"({"change":1,"kind":"unlock","root":"HKLM","key":"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR",)"
                         R"("descriptor":"00"})"}),
         L"line 2: malformed descriptor"},
        {Lines({kHeader, R"({"change":1,"kind":"command","line":"x","reversible":true})"}),
         L"line 2: a command cannot be reversible"},
        {Lines({kHeader, R"({"option":19})"}), L"line 2: option is out of range"},
        {Lines({kHeader, R"({"undone":"2026-12-07 10:20:00 UTC"})", kValue}),
         L"line 3: a record after the run was undone"},
    };
    for (const auto& corruption : corruptions) {
        // On a failure, this prints the whole manifest.
        SCOPED_TRACE(corruption.text);
        const std::wstring refusal = Check(corruption.text).refusal;
        // Only the start is compared, since refusals go on to add detail after it.
        EXPECT_TRUE(refusal.starts_with(corruption.refusal)) << std::string(refusal.begin(), refusal.end());
    }
}

// A two-key USB storage tree as a delete would have saved it, changed by `spoil`.
host::ByteArray UsbTree(void (*spoil)(KeyTreeSnapshot&)) {
    // The root key carries a descriptor and no values. Its one subkey holds FriendlyName as
    // REG_SZ, whose bytes are "X" in UTF-16 followed by a terminator.
    KeyTreeSnapshot tree;
    tree.keys.push_back({L"", false, {}, Sddl(L"O:BAG:SYD:(A;CI;KA;;;BA)"), {}, {}});
    tree.keys.push_back({L"Disk&Ven_X", false, {}, {}, {{L"FriendlyName", REG_SZ, {'X', 0, 0, 0}}}, {}});
    // The spoil is applied before serializing, so each data file is otherwise well formed and only
    // the spoiled part can cause the refusal.
    spoil(tree);
    return SerializeSnapshot(tree);
}

// Empty subclass that gives the undo tests the registry sandbox.
class UndoRefusal : public testing::RegistrySandboxTest {};

// Each planted run, in a journal folder of its own, refused before anything of it is put back.
TEST_F(UndoRefusal, ChangesNothingAndNamesTheLine) {
    testing::TempFolder windows;
    // The journal claims this value was 1 before the run. Any undo that wrongly went ahead would
    // write it, and the write would show in the export comparison.
    testing::WriteDword(HKEY_LOCAL_MACHINE, LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System)", L"DisableTaskMgr", 0);
    std::string windowsInJson;  // the manifests name files by "%W%", the test's Windows folder
    // Each backslash is doubled so the folder's path can be placed inside a JSON string.
    for (const wchar_t c : windows.Path()) windowsInJson += c == L'\\' ? std::string("\\\\") : std::string(1, static_cast<char>(c));
    const std::string usbTree = Lines({kHeader, kValue, kTree});
    const struct {
        std::string manifest;
        std::map<std::wstring, host::ByteArray> files;  // data files of the run folder
        const wchar_t* refusal;
    } planted[] = {
        {Lines({kHeader, With(kValue, R"(Policies\\System)", "Run")}), {}, L"line 2: no repair changes the value"},
        {usbTree, {}, L"line 3: its saved tree 0002.tree cannot be read"},
        {usbTree,
         {{L"0002.tree", UsbTree([](KeyTreeSnapshot& tree) {
              // Makes the subkey a link, with target bytes that the check must refuse.
              tree.keys[1] = {L"Disk&Ven_X", true, {'\\', 0, '?', 0, '?', 0, '\\', 0, 'C', 0, ':', 0}, {}, {}, {}};
              tree.keys[0].values.push_back({L"v", REG_SZ, {}});
          })}},
         L"line 3: the saved tree holds a malformed link"},
        {usbTree, {{L"0002.tree", UsbTree([](KeyTreeSnapshot& tree) { tree.keys[1].path = L"Other\\Disk&Ven_X"; })}},
         L"line 3: the saved tree holds a key outside the deleted tree"},
        {usbTree, {{L"0002.tree", UsbTree([](KeyTreeSnapshot& tree) { tree.keys[1].path = std::wstring(L"Disk\0X", 6); })}},
         L"line 3: the saved tree holds a malformed key name"},
        {usbTree,
         {{L"0002.tree", UsbTree([](KeyTreeSnapshot& tree) { tree.keys[1].values[0].name = std::wstring(16384, L'v'); })}},
         L"line 3: the saved tree holds a malformed value name"},
        {usbTree, {{L"0002.tree", UsbTree([](KeyTreeSnapshot& tree) { tree.keys[0].security.resize(12); })}},
         L"line 3: the saved tree holds a malformed descriptor"},
        {usbTree,
         {{L"0002.tree", UsbTree([](KeyTreeSnapshot& tree) { tree.keys.push_back({L"Disk&Ven_X\\0001", false, {}, {}, {}, {}}); })}},
         L"line 3: the saved tree does not hold what its record says"},
        {Lines({kHeader, File(R"(%W%\\setupapi.log)", R"("attributes":32,"data":"0001.file","size":9)")}),
         {{L"0001.file", {1, 2, 3}}}, L"line 2: its saved copy is not the size recorded"},
    };
    // Taken once, before any run; after each planted run, the sandbox must export exactly the
    // same.
    const std::wstring before = testing::ExportSandbox();
    for (const auto& run : planted) {
        SCOPED_TRACE(::testing::Message() << run.refusal);
        // Each run gets a journal folder of its own, so files from one run cannot affect the next.
        testing::TempFolder journal;
        const std::wstring folder = journal.MakeFolder(kRunId);
        std::string manifest = run.manifest;
        const std::size_t at = manifest.find("%W%");
        // Only the first "%W%" is replaced; 3 is its length.
        if (at != std::string::npos) manifest.replace(at, 3, windowsInJson);
        ASSERT_TRUE(WriteWholeFile(folder + L"\\" + kManifestName, host::ByteArray(manifest.begin(), manifest.end())));
        for (const auto& [name, bytes] : run.files) ASSERT_TRUE(WriteWholeFile(folder + L"\\" + name, bytes));

        std::vector<std::wstring> log;
        // The callback collects every line undo logs; a refused run must log exactly one line, the
        // refusal's.
        const UndoSummary summary = UndoRun(folder, repairs::UndoTargets(repairs::RepairSequence(), windows.Path()),
                                            [&](const std::wstring& line) { log.push_back(line); });
        EXPECT_TRUE(summary.refused.starts_with(run.refusal)) << summary.refused;
        EXPECT_EQ(log, std::vector<std::wstring>{RefusalLine(summary.refused)});
        EXPECT_EQ(testing::ExportSandbox(), before);
        // Nothing was restored, failed or kept, so no change was attempted.
        EXPECT_EQ(summary.restored + summary.failed + summary.kept, 0);
        // A refused run must not be marked undone either.
        EXPECT_FALSE(ReadCheckedManifest(folder, nullptr).undone);  // not marked undone either
    }
}

}  // namespace
}  // namespace tarvo::journal
