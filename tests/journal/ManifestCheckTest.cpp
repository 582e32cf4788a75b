// The manifest checks: every line a record the journal writes, in its order, naming only what the
// repair tables change. Each corruption below was once applied, or silently dropped, by undo.
#include "journal/ManifestCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "repairs/RepairSequence.h"
#include "repairs/UndoTargets.h"

namespace tarvo::journal {
namespace {

constexpr wchar_t kRunId[] = L"20261207T101500Z";
const std::string kHeader = R"({"journal":2,"run":"20261207T101500Z","started":"2026-12-07 10:15:00 UTC"})";
const std::string kValue =
    R"({"change":1,"kind":"value","root":"HKLM","key":"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System","name":"DisableTaskMgr","before":"present","type":4,"data":"01000000"})";
const std::string kValueDone = R"({"change":1,"outcome":"done","after":"present","afterType":4,"afterData":"00000000"})";
const std::string kTree =
    R"({"change":2,"kind":"tree","root":"HKLM","key":"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR","data":"0002.tree","keys":3,"values":6,"complete":true})";
const std::string kFile = R"({"change":3,"kind":"file","path":"C:\\windows\\inf\\oem5.inf","attributes":32,"data":"0003.file","size":40})";

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

ManifestReading Check(const std::string& text) {
    static const UndoScope scope = repairs::UndoTargets(repairs::RepairSequence(), L"C:\\windows");
    return CheckManifest(text, kRunId, &scope);
}

TEST(ManifestCheck, AManifestTheJournalWritesPasses) {
    const ManifestReading reading = Check(Lines({kHeader, R"({"option":6})", kValue, kValueDone, kTree, kFile,
                                                 R"({"change":4,"kind":"command","line":"netsh","reversible":false})",
                                                 R"({"option":2})", R"({"undone":"2026-12-07 10:20:00 UTC"})"}));
    EXPECT_EQ(reading.refusal, L"");
    ASSERT_EQ(reading.changes.size(), 4u);
    EXPECT_EQ(reading.changes[1].line, 5);
    EXPECT_TRUE(reading.changes[0].outcome.has_value());
    EXPECT_EQ(reading.options, (std::vector<int>{2, 6}));
    EXPECT_TRUE(reading.undone);
    EXPECT_EQ(reading.started, L"2026-12-07 10:15:00 UTC");
}

TEST(ManifestCheck, ARecordCutShortAtTheEndIsTheRunsEndNotARefusal) {
    const ManifestReading reading = Check(Lines({kHeader, kValue}) + R"({"change":2,"kind":"tr)");
    EXPECT_EQ(reading.refusal, L"");
    EXPECT_TRUE(reading.cutShort);
    EXPECT_EQ(reading.changes.size(), 1u);
}

struct Corruption {
    const char* what;
    std::string text;
    const wchar_t* refusal;  // the start of the expected refusal
};

class ManifestRefusal : public ::testing::TestWithParam<Corruption> {};

TEST_P(ManifestRefusal, IsRefusedWithItsLine) {
    const std::wstring refusal = Check(GetParam().text).refusal;
    EXPECT_TRUE(refusal.starts_with(GetParam().refusal)) << GetParam().what << ": " << std::string(refusal.begin(), refusal.end());
}

std::string ValueWith(const std::string& from, const std::string& to) {
    std::string line = kValue;
    line.replace(line.find(from), from.size(), to);
    return line;
}

INSTANTIATE_TEST_SUITE_P(
    EveryForm, ManifestRefusal,
    ::testing::Values(
        Corruption{"an invalid line in the middle", Lines({kHeader, "{oops", kValue}), L"line 2: not a JSON object"},
        Corruption{"an empty line", Lines({kHeader, "", kValue}), L"line 2: an empty line"},
        Corruption{"text after the object", Lines({kHeader, kValue + "x"}), L"line 2: not a JSON object"},
        Corruption{"a field twice", Lines({kHeader, ValueWith(R"("type":4)", R"("type":4,"type":1)")}), L"line 2: not a JSON object"},
        Corruption{"no header", Lines({kValue}), L"line 1: not a journal header"},
        Corruption{"another run's header", Lines({R"({"journal":2,"run":"20261207T101501Z","started":"2026-12-07 10:15:00 UTC"})"}),
                   L"line 1: the header names another run"},
        Corruption{"a start that is not the folder's",
                   Lines({R"({"journal":2,"run":"20261207T101500Z","started":"2026-12-07 10:15:09 UTC"})"}),
                   L"line 1: the start time does not match"},
        Corruption{"a start with a colon for a digit",
                   Lines({R"({"journal":2,"run":"20261207T101500Z","started":"2026-12-0: 10:15:00 UTC"})"}),
                   L"line 1: malformed start time"},
        Corruption{"an impossible date", Lines({R"({"journal":2,"run":"20261207T101500Z","started":"2026-02-30 10:15:00 UTC"})"}),
                   L"line 1: malformed start time"},
        Corruption{"an unknown version", Lines({R"({"journal":4,"run":"20261207T101500Z","started":"2026-12-07 10:15:00 UTC"})"}),
                   L"line 1: journal is out of range"},
        Corruption{"a type that is text", Lines({kHeader, ValueWith(R"("type":4)", R"("type":"abc")")}),
                   L"line 2: type is not a whole number"},
        Corruption{"a negative type", Lines({kHeader, ValueWith(R"("type":4)", R"("type":-1)")}), L"line 2: type is out of range"},
        Corruption{"a type beyond a DWORD", Lines({kHeader, ValueWith(R"("type":4)", R"("type":99999999999)")}),
                   L"line 2: type is out of range"},
        Corruption{"a type beyond any number", Lines({kHeader, ValueWith(R"("type":4)", R"("type":99999999999999999999999)")}),
                   L"line 2: type is out of range"},
        Corruption{"odd hex data", Lines({kHeader, ValueWith("01000000", "0100000")}), L"line 2: malformed data"},
        Corruption{"a NUL inside the key", Lines({kHeader, ValueWith(R"(Policies\\System)", R"(Policies\u0000\\System)")}),
                   L"line 2: malformed key"},
        Corruption{"an empty key name", Lines({kHeader, ValueWith(R"(Policies\\System)", R"(Policies\\\\System)")}),
                   L"line 2: malformed key"},
        Corruption{"a key with an empty first name", Lines({kHeader, ValueWith(R"("key":"Software)", R"("key":"\\Software)")}),
                   L"line 2: malformed key"},
        Corruption{"a change number past the journal's limit", Lines({kHeader, ValueWith(R"("change":1)", R"("change":100000000)")}),
                   L"line 2: change is out of range"},
        Corruption{"an undo record of no change", Lines({kHeader, kValue, R"({"undoing":2})"}), L"line 3: undoing is out of range"},
        Corruption{"an undo record outside its change",
                   Lines({kHeader, kValue, kValueDone, kTree, R"({"undoing":2,"key":"SYSTEM\\Evil","descriptor":"00"})"}),
                   L"line 5: an undo record outside its change"},
        Corruption{"an unknown root", Lines({kHeader, ValueWith(R"("HKLM")", R"("HKXX")")}), L"line 2: unknown root"},
        Corruption{"a value no repair sets", Lines({kHeader, ValueWith(R"(Policies\\System)", R"(Run)")}),
                   L"line 2: no repair changes the value HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
        Corruption{"a value name no repair sets", Lines({kHeader, ValueWith("DisableTaskMgr", "Evil")}),
                   L"line 2: no repair changes the value"},
        Corruption{"a created key off the path",
                   Lines({kHeader, ValueWith(R"("type":4)", R"("type":4,"created":"Software\\Classes")")}),
                   L"line 2: created key"},
        Corruption{"an unexpected field", Lines({kHeader, ValueWith(R"("type":4)", R"("type":4,"link":"x")")}),
                   L"line 2: unexpected field"},
        Corruption{"a duplicate record", Lines({kHeader, kValue, kValue}), L"line 3: change 1 where change 2 was due"},
        Corruption{"an empty unrecorded change", Lines({kHeader, R"({"unrecorded":""})"}), L"line 2: malformed unrecorded change"},
        Corruption{"an unrecorded change after the end",
                   Lines({kHeader, R"({"ended":"2026-12-07 10:16:00 UTC","status":"done"})", R"({"unrecorded":"HKLM\\X"})"}),
                   L"line 3: a change after the run ended"},
        Corruption{"a second outcome", Lines({kHeader, kValue, kValueDone, kValueDone}), L"line 4: a second outcome of change 1"},
        Corruption{"an outcome of nothing", Lines({kHeader, kValueDone}), L"line 2: an outcome of change 1, which was never"},
        Corruption{"an unknown kind", Lines({kHeader, R"({"change":1,"kind":"service","name":"x"})"}),
                   L"line 2: unknown kind of change"},
        Corruption{"a tree no repair deletes",
                   Lines({kHeader, R"({"change":1,"kind":"tree","root":"HKLM","key":"SYSTEM\\CurrentControlSet\\Services","data":"0001.tree","keys":1,"values":0,"complete":true})"}),
                   L"line 2: no repair deletes the key tree HKLM\\SYSTEM\\CurrentControlSet\\Services"},
        Corruption{"a data file that climbs out",
                   Lines({kHeader, R"({"change":1,"kind":"tree","root":"HKLM","key":"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR","data":"..\\..\\x.tree","keys":1,"values":0,"complete":true})"}),
                   L"line 2: data file name is not 0001.tree"},
        Corruption{"a count below one", Lines({kHeader, R"({"change":1,"kind":"tree","root":"HKLM","key":"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR","data":"0001.tree","keys":0,"values":0,"complete":true})"}),
                   L"line 2: keys is out of range"},
        Corruption{"a file path that climbs out",
                   Lines({kHeader, R"({"change":1,"kind":"file","path":"C:\\windows\\inf\\oem1\\..\\..\\system32\\evil.dll","attributes":32,"data":"0001.file","size":4})"}),
                   L"line 2: no repair deletes the file"},
        Corruption{"a file outside the Windows folder",
                   Lines({kHeader, R"({"change":1,"kind":"file","path":"C:\\Users\\Public\\oem1.inf","attributes":32,"data":"0001.file","size":4})"}),
                   L"line 2: no repair deletes the file"},
        Corruption{"a stream of an inf file",
                   Lines({kHeader, R"({"change":1,"kind":"file","path":"C:\\windows\\inf\\oem1.inf:evil","attributes":32,"data":"0001.file","size":4})"}),
                   L"line 2: no repair deletes the file"},
        Corruption{"a device name", Lines({kHeader, R"({"change":1,"kind":"file","path":"C:\\windows\\system32\\drivers\\nul.sys","attributes":32})"}),
                   L"line 2: no repair deletes the file"},
        Corruption{"a numbered device name", Lines({kHeader, R"({"change":1,"kind":"file","path":"C:\\windows\\system32\\drivers\\COM9.sys","attributes":32})"}),
                   L"line 2: no repair deletes the file"},
        Corruption{"a driver file with content",
                   Lines({kHeader, R"({"change":1,"kind":"file","path":"C:\\windows\\system32\\drivers\\x.sys","attributes":32,"data":"0001.file","size":5})"}),
                   L"line 2: a driver file the repairs delete only when empty"},
        Corruption{"a folder's attributes",
                   Lines({kHeader, R"({"change":1,"kind":"file","path":"C:\\windows\\setupapi.log","attributes":16,"data":"0001.file","size":5})"}),
                   L"line 2: the attributes are not a file's"},
        Corruption{"a reversible command", Lines({kHeader, R"({"change":1,"kind":"command","line":"x","reversible":true})"}),
                   L"line 2: a command cannot be reversible"},
        Corruption{"an option out of range", Lines({kHeader, R"({"option":19})"}), L"line 2: option is out of range"},
        Corruption{"a change after the undo", Lines({kHeader, R"({"undone":"2026-12-07 10:20:00 UTC"})", kValue}),
                   L"line 3: a record after the run was undone"}));

TEST(ManifestCheck, WithoutAScopeOnlyTheFormIsChecked) {
    const std::string planted = Lines({kHeader, ValueWith(R"(Policies\\System)", R"(Run)")});
    EXPECT_EQ(CheckManifest(planted, kRunId, nullptr).refusal, L"");
    EXPECT_TRUE(Check(planted).refusal.starts_with(L"line 2: no repair"));
}

}  // namespace
}  // namespace tarvo::journal
