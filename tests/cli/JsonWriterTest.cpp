#include <gtest/gtest.h>

#include <string>

#include "cli/FixReport.h"
#include "cli/JournalReport.h"
#include "cli/JsonDocument.h"
#include "cli/JsonWriter.h"
#include "repairs/RepairOptions.h"
#include "cli/ScanReport.h"

using namespace tarvo::cli;

TEST(JsonWriter, StringsAreEscapedAndAlwaysValidUtf8) {
    const struct {
        std::wstring text;
        std::string json;
    } cases[] = {
        {L"C:\\Windows \"x\"", R"("C:\\Windows \"x\"")"},
        {L"a\r\nb\tc\x01", R"("a\r\nb\tc\u0001")"},
        {L"\u00C4\u20AC", "\"\xC3\x84\xE2\x82\xAC\""},
        {std::wstring{L'\xD83D', L'\xDE00'}, "\"\xF0\x9F\x98\x80\""},     // a pair: one four-byte character
        {std::wstring{L'x', L'\xDC00', L'\xD800'}, "\"x\xEF\xBF\xBD\xEF\xBF\xBD\""},  // lone halves: U+FFFD each
    };
    for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json);
}

TEST(JsonWriter, MembersAndElementsAreSeparatedByCommasAtEveryDepth) {
    JsonWriter json;
    json.BeginObject();
    json.Member(L"a", 1);
    json.Key(L"list");
    json.BeginArray();
    json.BeginObject();
    json.EndObject();
    json.Null();
    json.Bool(false);
    json.EndArray();
    json.Member(L"b", L"x");
    json.EndObject();
    EXPECT_EQ(json.Text(), R"({"a":1,"list":[{},null,false],"b":"x"})");
}

TEST(JsonDocument, ACompactTextIsCutToItsByteLimitWithoutSplittingACharacter) {
    const std::wstring smile = {L'\xD83D', L'\xDE00'};  // four bytes of UTF-8
    std::wstring smiles;
    for (int i = 0; i < 100; ++i) smiles += smile;
    const struct {
        std::wstring text;
        bool compact;
        std::wstring cut;
    } cases[] = {
        {std::wstring(118, L'a'), true, std::wstring(118, L'a')},  // 120 bytes with its quotes: whole
        {std::wstring(119, L'a'), true, std::wstring(115, L'a') + L"..."},
        {std::wstring(300, L'a'), false, std::wstring(300, L'a')},
        {std::wstring(200, L'\\'), true, std::wstring(57, L'\\') + L"..."},  // two bytes each
        {smiles, true, smiles.substr(0, 56) + L"..."},
    };
    for (const auto& c : cases) {
        const std::wstring cut = CompactText(c.text, c.compact);
        EXPECT_EQ(cut, c.cut);
        if (c.compact) {
            EXPECT_LE(JsonString(cut).size(), kCompactTextLimit);
        }
    }
}

// The compact documents fit what Intune keeps of a script's output, however long the texts they
// would otherwise carry: 18 options with the longest names and statuses, a 15-character computer name
// of three-byte characters, errors full of backslashes (each written as two).
TEST(JsonDocument, TheCompactFormFitsIntuneInTheWorstCase) {
    const std::wstring slashes(3000, L'\\');
    DocumentHeader header{L"fix", std::wstring(15, L'\u20AC'), L"2026-12-07T13:26:17Z", true, Outcome::InternalError, slashes, slashes, true};
    FixResult fix;
    std::vector<tarvo::repairs::OptionFinding> scan;
    for (int option = 1; option <= tarvo::repairs::kOptionCount; ++option) {
        fix.options.push_back({option, OptionResult::Status::AlreadyAsWanted, slashes, 99999, tarvo::repairs::Verification::StillNeedsRepair,
                               {slashes, slashes}});
        fix.groups.push_back({option, slashes, slashes, {}});
        scan.push_back({option, tarvo::repairs::Verdict::Informational, {slashes}, {slashes}});
    }
    fix.logLines.assign(200, slashes);
    fix.changes = 99999;
    fix.journal = {L"20261207T132617Z-20", slashes, slashes};
    std::vector<RunListing> runs(20);
    for (RunListing& listing : runs) {
        tarvo::journal::JournaledRun& run = listing.run;
        run.id = std::wstring(64, L'9');
        run.folder = slashes;
        run.started = L"2026-12-07 10:15:00 UTC";
        run.reversibleChanges = 99999;
        run.undone = true;
        run.options = std::vector<int>(18, 16);
    }
    const JsonMembers documents[] = {
        [&](JsonWriter& json, bool compact) { WriteFixDocument(json, fix, compact); },
        [&](JsonWriter& json, bool compact) { WriteScanMembers(json, scan, compact); },
        [&](JsonWriter& json, bool compact) { WriteJournalMembers(json, runs, compact); },
    };
    for (const JsonMembers& members : documents) {
        const std::string text = JsonDocument(header, members);
        EXPECT_LE(text.size(), kCompactDocumentLimit) << text;
        header.compact = false;
        EXPECT_GT(JsonDocument(header, members).size(), 4 * kCompactDocumentLimit);
        header.compact = true;
    }
}
