#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Arguments.h"

using namespace tarvo::cli;

namespace {

// Splits on blanks (no argument of these tables holds one).
std::vector<std::wstring> Split(const std::wstring& line) {
    std::vector<std::wstring> words;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(L' ', start), line.size());
        if (end > start) words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

ParseResult Parse(const std::wstring& line) {
    const std::vector<std::wstring> words = Split(line);
    // Only C:\logs exists.
    return ParseArguments(words, [](const std::wstring& path) { return path.rfind(L"C:\\logs\\", 0) == 0 || path.find(L'\\') == std::wstring::npos; });
}

}  // namespace

TEST(Arguments, GoodCommandLines) {
    const struct {
        const wchar_t* line;
        Verb verb;
        std::vector<int> options;
        bool usb, json;
        const wchar_t* programFiles;
        const wchar_t* log;
        const wchar_t* run;
    } cases[] = {
        {L"scan", Verb::Scan, {}, false, false, nullptr, nullptr, nullptr},
        {L"SCAN --json --log C:\\logs\\scan.txt", Verb::Scan, {}, false, true, nullptr, L"C:\\logs\\scan.txt", nullptr},
        {L"scan drives 6 --json", Verb::Scan, {6, 18}, false, true, nullptr, nullptr, nullptr},
        {L"fix 6 autorun", Verb::Fix, {2, 6}, false, false, nullptr, nullptr, nullptr},
        {L"fix Task-Manager 18 --json", Verb::Fix, {6, 18}, false, true, nullptr, nullptr, nullptr},
        {L"fix all --usb-devices-yes", Verb::Fix, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, true, false, nullptr, nullptr, nullptr},
        {L"fix program-files --program-files D:\\Apps", Verb::Fix, {15}, false, false, L"D:\\Apps", nullptr, nullptr},
        {L"fix 15 --program-files=D:\\Apps --log=run.txt", Verb::Fix, {15}, false, false, L"D:\\Apps", L"run.txt", nullptr},
        {L"fix all --program-files D:\\Apps", Verb::Fix, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, false, false, L"D:\\Apps", nullptr, nullptr},
        {L"undo", Verb::Undo, {}, false, false, nullptr, nullptr, nullptr},
        {L"undo 20261207T095546Z --json", Verb::Undo, {}, false, true, nullptr, nullptr, L"20261207T095546Z"},
        {L"journal --json", Verb::Journal, {}, false, true, nullptr, nullptr, nullptr},
        {L"--help", Verb::Help, {}, false, false, nullptr, nullptr, nullptr},
        {L"/?", Verb::Help, {}, false, false, nullptr, nullptr, nullptr},
        {L"fix 99 /?", Verb::Help, {}, false, false, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ParseResult result = Parse(c.line);
        ASSERT_TRUE(result.arguments) << std::string(result.error.begin(), result.error.end());
        const Arguments& a = *result.arguments;
        EXPECT_EQ(a.verb, c.verb);
        EXPECT_EQ(a.options, c.options);
        EXPECT_EQ(a.usbDevicesYes, c.usb);
        EXPECT_EQ(a.json, c.json);
        EXPECT_EQ(a.programFiles.value_or(L"<none>"), c.programFiles ? c.programFiles : L"<none>");
        EXPECT_EQ(a.logPath.value_or(L"<none>"), c.log ? c.log : L"<none>");
        EXPECT_EQ(a.runId.value_or(L"<none>"), c.run ? c.run : L"<none>");
    }
}

TEST(Arguments, BadCommandLinesSayWhatIsWrong) {
    const struct {
        const wchar_t* line;
        const wchar_t* error;
    } cases[] = {
        {L"", L"no command given"},
        {L"repair all", L"unknown command repair"},
        {L"fix", L"fix needs at least one option, or all"},
        {L"fix 0", L"unknown option 0"},
        {L"fix 19", L"unknown option 19"},
        {L"fix 07", L"unknown option 07"},
        {L"fix usb", L"unknown option usb"},
        {L"fix 6 task-manager", L"option task-manager (6) is given twice"},
        {L"fix autorun 2", L"option autorun (2) is given twice"},
        {L"fix all 3", L"all already includes every option; 3 is given twice"},
        {L"fix 3 all", L"all already includes every option; all is given twice"},
        {L"fix 2 --json --json", L"--json is given twice"},
        {L"fix 2 --force", L"unknown flag --force"},
        {L"fix 15", L"option program-files (15) needs --program-files <folder>"},
        {L"fix 15 --program-files Apps", L"--program-files needs a full path such as D:\\Programs, not Apps"},
        {L"fix 15 --program-files \\\\server\\share", L"--program-files needs a full path such as D:\\Programs, not \\\\server\\share"},
        {L"fix 2 --program-files D:\\Apps", L"--program-files is given but option program-files (15) is not"},
        {L"fix 2 --program-files", L"--program-files needs a value"},
        {L"fix 2 --log D:\\missing\\run.txt", L"the folder of the log file D:\\missing\\run.txt does not exist"},
        {L"fix 2 --log=", L"--log needs a value"},
        {L"fix 2 --json=yes", L"--json takes no value"},
        {L"scan 2 autorun", L"option autorun (2) is given twice"},
        {L"journal 2", L"unexpected argument 2"},
        {L"scan --usb-devices-yes", L"--usb-devices-yes does not apply to this command"},
        {L"journal --log C:\\logs\\j.txt", L"--log does not apply to this command"},
        {L"undo ..\\..\\Windows", L"unknown run ..\\..\\Windows (see tarvo-repair journal)"},
        {L"undo one two", L"undo takes one run, not also two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ParseResult result = Parse(c.line);
        EXPECT_FALSE(result.arguments);
        EXPECT_EQ(result.error.substr(0, std::wstring(c.error).size()), c.error);
    }
}
