/*
 * Tests for the command-line parser. Split turns a test line into words, and Parse hands them to
 * ParseArguments together with DriveType, a fixed table of drives, so that drive checks never
 * depend on the machine running the test. Good lines are checked field by field against Arguments.
 * Bad lines are checked only by the start of their error text. The last test feeds words directly
 * to check how an overlong value is shortened in the error, and that JsonFormOf still reads the
 * JSON flags when parsing fails.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "cli/Arguments.h"

using namespace tarvo::cli;

namespace {

// Splits on blanks; "·" stands for a blank inside an argument.
std::vector<std::wstring> Split(const std::wstring& line) {
    // Words are kept in line order, and runs of blanks never give an empty word. For "a  b": start
    // 0 finds end 1 and gives "a"; start 2 finds end 2, which is skipped; start 3 clamps npos to
    // size 4 and gives "b".
    std::vector<std::wstring> words;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(L' ', start), line.size());
        if (end > start) words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    // The dot is turned into a blank only after splitting, so "Program·Files" arrives as the
    // single word "Program Files".
    for (std::wstring& word : words) std::replace(word.begin(), word.end(), L'\u00B7', L' ');
    return words;
}

// C: and D: are fixed drives, E: removable, F: a network drive; no other drive exists. Asked as the
// system is asked: about a root, "X:\".
UINT DriveType(const std::wstring& root) {
    // Only a three-character root such as "d:\" is classified. towupper makes lowercase letters
    // count, which the "d:\Program·Files" case needs. Any other letter gives DRIVE_NO_ROOT_DIR,
    // the drive the parser says this computer does not have (Q: below).
    if (root.size() != 3 || root.substr(1) != L":\\") return DRIVE_UNKNOWN;
    switch (towupper(root[0])) {
    case L'C':
    case L'D': return DRIVE_FIXED;
    case L'E': return DRIVE_REMOVABLE;
    case L'F': return DRIVE_REMOTE;
    default: return DRIVE_NO_ROOT_DIR;
    }
}

// DriveType is passed as a plain function pointer, so the parser asks it, not the system, about
// each root.
ParseResult Parse(const std::wstring& line) {
    const std::vector<std::wstring> words = Split(line);
    return ParseArguments(words, &DriveType);
}

// Used only to print the parser's error in failure output.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

// Options come back in number order whatever order they were given in: "drives 6" gives {6, 18}
// and "6 autorun" gives {2, 6}. "all" gives every option from 1 to 18. Commands are matched in any
// case ("SCAN"). "--json-compact" sets both json and compact. A trailing backslash on the folder
// is dropped. "/?" anywhere makes the verb Help, even beside an unknown option such as 99, while
// --json is still read.
TEST(Arguments, GoodCommandLines) {
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const struct {
        const wchar_t* line;
        Verb verb;
        std::vector<int> options;
        bool usb, json, compact;
        const wchar_t* programFiles;
        const wchar_t* log;
        const wchar_t* run;
    } cases[] = {
        {L"scan", Verb::Scan, {}, false, false, false, nullptr, nullptr, nullptr},
        {L"SCAN --json --log C:\\logs\\scan.txt", Verb::Scan, {}, false, true, false, nullptr, L"C:\\logs\\scan.txt", nullptr},
        {L"scan drives 6 --json-compact", Verb::Scan, {6, 18}, false, true, true, nullptr, nullptr, nullptr},
        {L"fix 6 autorun", Verb::Fix, {2, 6}, false, false, false, nullptr, nullptr, nullptr},
        {L"fix all --usb-devices-yes", Verb::Fix, all, true, false, false, nullptr, nullptr, nullptr},
        {L"fix usb-devices --usb-devices-yes", Verb::Fix, {1}, true, false, false, nullptr, nullptr, nullptr},
        {L"fix program-files --program-files D:\\Apps\\", Verb::Fix, {15}, false, false, false, L"D:\\Apps", nullptr, nullptr},
        {L"fix 15 --program-files=d:\\Program·Files\\x.y --log=run.txt", Verb::Fix, {15}, false, false, false, L"d:\\Program Files\\x.y", L"run.txt", nullptr},
        {L"fix all --program-files D:\\Apps", Verb::Fix, all, false, false, false, L"D:\\Apps", nullptr, nullptr},
        {L"/?", Verb::Help, {}, false, false, false, nullptr, nullptr, nullptr},
        {L"fix 99 /? --json", Verb::Help, {}, false, true, false, nullptr, nullptr, nullptr},
        {L"--version --json", Verb::Version, {}, false, true, false, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ParseResult result = Parse(c.line);
        // The parser's error is printed, so a failing good line shows why it was refused.
        ASSERT_TRUE(result.arguments) << Narrow(result.error);
        const Arguments& a = *result.arguments;
        EXPECT_EQ(a.verb, c.verb);
        EXPECT_EQ(a.options, c.options);
        EXPECT_EQ(a.usbDevicesYes, c.usb);
        EXPECT_EQ(a.json, c.json);
        EXPECT_EQ(a.compact, c.compact);
        EXPECT_EQ(a.programFiles.value_or(L"<none>"), c.programFiles ? c.programFiles : L"<none>");
        EXPECT_EQ(a.logPath.value_or(L"<none>"), c.log ? c.log : L"<none>");
        EXPECT_EQ(a.runId.value_or(L"<none>"), c.run ? c.run : L"<none>");
    }
}

// Among the rules shown: "07" is refused rather than read as 7. A name and a number for the same
// option count as given twice, and so does "all" with any option in either order. "C:\a\..\b"
// fails as a name ending with a dot. "D:\" is refused as a whole drive. Options 15 and 1 each need
// their flag, and each flag needs its option.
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
        {L"fix 6 task-manager", L"option task-manager (6) is given twice"},
        {L"fix all 3", L"all already includes every option; 3 is given twice"},
        {L"fix 3 all", L"all already includes every option; all is given twice"},
        {L"fix 2 --json --json-compact", L"--json or --json-compact is given twice"},
        {L"fix 2 --force", L"unknown flag --force"},
        {L"fix 2 --json=yes", L"--json takes no value"},
        {L"scan --usb-devices-yes", L"--usb-devices-yes does not apply to this command"},
        {L"journal --log C:\\logs\\j.txt", L"--log does not apply to this command"},
        {L"journal 2", L"unexpected argument 2"},
        {L"undo ..\\..\\Windows", L"unknown run ..\\..\\Windows (see tarvo-repair journal)"},
        {L"undo one two", L"undo takes one run, not also two"},
        // Options that need their flag, and flags without their option.
        {L"fix 15", L"option program-files (15) needs --program-files <folder>"},
        {L"fix usb-devices 2", L"option usb-devices (1) removes the records of every USB device"},
        {L"fix 2 --program-files D:\\Apps", L"--program-files is given but option program-files (15) is not"},
        {L"fix 2 --usb-devices-yes", L"--usb-devices-yes is given but option usb-devices (1) is not"},
        {L"fix 2 --program-files", L"--program-files needs a value"},
        // The program-files folder.
        {L"fix 15 --program-files D:\\Programs\"", L"--program-files D:\\Programs\" holds a quote"},
        {L"fix 15 --program-files Q:\\no·such·drive", L"--program-files Q:\\no such drive is on a drive this computer does not have"},
        {L"fix 15 --program-files E:\\Apps", L"--program-files E:\\Apps is on a removable drive"},
        {L"fix 15 --program-files F:\\Apps", L"--program-files F:\\Apps is on a network drive"},
        {L"fix 15 --program-files C:\\a|b<c>", L"--program-files C:\\a|b<c> holds a character a path cannot hold"},
        {L"fix 15 --program-files C:\\Apps\\*", L"--program-files C:\\Apps\\* holds a wildcard"},
        {L"fix 15 --program-files C:\\Apps:stream", L"--program-files C:\\Apps:stream names a stream"},
        {L"fix 15 --program-files C:\\Apps\\CON", L"--program-files C:\\Apps\\CON holds a device name (CON)"},
        {L"fix 15 --program-files C:\\nul.txt\\x", L"--program-files C:\\nul.txt\\x holds a device name (nul.txt)"},
        {L"fix 15 --program-files C:\\LPT1·.log", L"--program-files C:\\LPT1 .log holds a device name"},
        {L"fix 15 --program-files C:\\COM\u00B9", L"--program-files C:\\COM\u00B9 holds a device name"},
        {L"fix 15 --program-files C:\\Apps·\\x", L"--program-files C:\\Apps \\x holds a name ending with a blank or a dot"},
        {L"fix 15 --program-files C:\\Apps.", L"--program-files C:\\Apps. holds a name ending with a blank or a dot"},
        {L"fix 15 --program-files C:\\a\\..\\b", L"--program-files C:\\a\\..\\b holds a name ending with a blank or a dot"},
        {L"fix 15 --program-files C:\\a\\\\b", L"--program-files C:\\a\\\\b holds two backslashes in a row"},
        {L"fix 15 --program-files C:\\a\\\\", L"--program-files C:\\a\\\\ holds two backslashes in a row"},
        {L"fix 15 --program-files C:/Apps", L"--program-files C:/Apps holds a forward slash"},
        {L"fix 15 --program-files Apps", L"--program-files Apps is not a full path"},
        {L"fix 15 --program-files \\\\server\\share", L"--program-files \\\\server\\share is not a full path"},
        {L"fix 15 --program-files 1:\\Apps", L"--program-files 1:\\Apps is not a full path"},
        {L"fix 15 --program-files D:\\", L"--program-files D:\\ names a whole drive"},
        {L"fix 15 --program-files C:\\a\tb", L"--program-files C:\\a\tb holds a control character"},
        // The log file's name (whether it can be made is tried later).
        {L"fix 2 --log NUL", L"--log NUL holds a device name (NUL)"},
        {L"fix 2 --log C:\\logs\\con.log", L"--log C:\\logs\\con.log holds a device name (con.log)"},
        {L"fix 2 --log adir\\", L"--log adir\\ names a folder"},
        {L"fix 2 --log a<b>.log", L"--log a<b>.log holds a character a path cannot hold"},
        {L"fix 2 --log \\\\.\\pipe\\x", L"--log \\\\.\\pipe\\x is a device or verbatim path"},
        {L"fix 2 --log run.log:x", L"--log run.log:x names a stream"},
        {L"fix 2 --log run.log.", L"--log run.log. holds a name ending with a blank or a dot"},
        {L"fix 2 --log=", L"--log needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ParseResult result = Parse(c.line);
        // No Arguments may come back for any bad line, whatever the error says.
        EXPECT_FALSE(result.arguments);
        // Only a prefix is compared, so the parser may add detail after the expected text. If the
        // error is shorter than expected, substr returns all of it and the check fails.
        EXPECT_EQ(result.error.substr(0, std::wstring(c.error).size()), c.error) << Narrow(result.error);
    }
}

TEST(Arguments, AnOverlongValueIsShownShortenedAndTheJsonFormIsReadWhateverElseIsWrong) {
    // Words are given directly, not through Split. The log value is 30000 characters, and the JSON
    // flag is in capitals.
    const std::vector<std::wstring> words = {L"fix", L"2", L"--log", std::wstring(30000, L'a'), L"--JSON-compact"};
    const ParseResult result = ParseArguments(words, &DriveType);
    EXPECT_FALSE(result.arguments);
    // The shown value keeps the first 40 and the last 8 characters around "...", followed by the
    // full length; 259 is the limit stated.
    EXPECT_EQ(result.error, L"--log " + std::wstring(40, L'a') + L"..." + std::wstring(8, L'a') +
                                L" (30000 characters) is longer than 259 characters");
    // The verb is still reported when parsing fails.
    EXPECT_EQ(result.verb, Verb::Fix);
    // JsonFormOf reads the raw words by itself and takes the capitalised flag, so the failure can
    // still be reported in the requested JSON form.
    const JsonForm form = JsonFormOf(words);
    EXPECT_TRUE(form.json && form.compact);
}
