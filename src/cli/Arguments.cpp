#include "cli/Arguments.h"

#include <windows.h>

#include <algorithm>

#include "cli/RepairOptions.h"

namespace tarvo::cli {

namespace {

bool Same(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool IsHelp(std::wstring_view token) {
    return Same(token, L"--help") || Same(token, L"-h") || token == L"/?" || Same(token, L"help");
}

std::optional<Verb> VerbOf(std::wstring_view token) {
    if (Same(token, L"scan")) return Verb::Scan;
    if (Same(token, L"fix")) return Verb::Fix;
    if (Same(token, L"undo")) return Verb::Undo;
    if (Same(token, L"journal")) return Verb::Journal;
    return std::nullopt;
}

// A run id names a folder of the journal: letters, digits and "-_.", never a path.
bool LooksLikeRunId(std::wstring_view token) {
    return !token.empty() && token.size() <= 64 && token.find(L"..") == std::wstring_view::npos &&
           std::all_of(token.begin(), token.end(), [](wchar_t c) {
               return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'-' ||
                      c == L'_' || c == L'.';
           });
}

ParseResult Error(std::wstring message) { return {std::nullopt, std::move(message)}; }

// Parses the tokens after the verb.
class Parser {
public:
    Parser(Verb verb, std::span<const std::wstring> tokens,
           const std::function<bool(const std::wstring&)>& logFolderExists)
        : tokens_(tokens), logFolderExists_(logFolderExists) {
        result_.verb = verb;
    }

    ParseResult Parse() {
        for (index_ = 0; index_ < tokens_.size(); ++index_) {
            const std::wstring& token = tokens_[index_];
            std::wstring error = token.rfind(L"--", 0) == 0 ? Flag(token) : Positional(token);
            if (!error.empty()) return Error(std::move(error));
        }
        std::wstring error = Finish();
        if (!error.empty()) return Error(std::move(error));
        return {std::move(result_), {}};
    }

private:
    bool Allows(std::wstring_view flag) const {
        switch (result_.verb) {
        case Verb::Fix: return true;
        case Verb::Scan:
        case Verb::Undo: return flag == L"--json" || flag == L"--log";
        case Verb::Journal: return flag == L"--json";
        case Verb::Help: return false;
        }
        return false;
    }

    // "--name value" or "--name=value".
    std::optional<std::wstring> TakeValue(const std::wstring& token, std::size_t equals) {
        if (equals != std::wstring::npos) return token.substr(equals + 1);
        if (index_ + 1 >= tokens_.size()) return std::nullopt;
        return tokens_[++index_];
    }

    std::wstring Flag(const std::wstring& token) {
        const std::size_t equals = token.find(L'=');
        std::wstring name = token.substr(0, equals);
        std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return static_cast<wchar_t>(towlower(c)); });
        const bool known = name == L"--json" || name == L"--usb-devices-yes" || name == L"--log" || name == L"--program-files" ||
                           name == L"--no-journal";
        if (!known) return L"unknown flag " + token;
        if (!Allows(name)) return name + L" does not apply to this command";
        if (std::find(seenFlags_.begin(), seenFlags_.end(), name) != seenFlags_.end()) return name + L" is given twice";
        seenFlags_.push_back(name);
        const bool takesValue = name == L"--log" || name == L"--program-files";
        if (!takesValue) {
            if (equals != std::wstring::npos) return name + L" takes no value";
            (name == L"--json" ? result_.json : name == L"--no-journal" ? result_.noJournal : result_.usbDevicesYes) = true;
            return {};
        }
        std::optional<std::wstring> value = TakeValue(token, equals);
        if (!value || value->empty()) return name + L" needs a value";
        if (name == L"--log") {
            if (!logFolderExists_(*value)) return L"the folder of the log file " + *value + L" does not exist";
            result_.logPath = std::move(value);
        } else {
            // The window's rule for Text1: a full path, which contains ":\".
            if (value->find(L":\\") == std::wstring::npos) {
                return L"--program-files needs a full path such as D:\\Programs, not " + *value;
            }
            result_.programFiles = std::move(value);
        }
        return {};
    }

    std::wstring Positional(const std::wstring& token) {
        switch (result_.verb) {
        case Verb::Scan:
        case Verb::Fix: return Option(token);
        case Verb::Undo:
            if (result_.runId) return L"undo takes one run, not also " + token;
            if (!LooksLikeRunId(token)) return L"unknown run " + token + L" (see tarvo-repair journal)";
            result_.runId = token;
            return {};
        default: return L"unexpected argument " + token;
        }
    }

    std::wstring Option(const std::wstring& token) {
        if (Same(token, L"all")) {
            if (all_ || !result_.options.empty()) return L"all already includes every option; " + token + L" is given twice";
            all_ = true;
            for (int n = 1; n <= kOptionCount; ++n) result_.options.push_back(n);
            return {};
        }
        const std::optional<int> number = OptionNumber(token);
        if (!number) return L"unknown option " + token + L" (options are 1 to 18 or their names, see --help)";
        if (all_) return L"all already includes every option; " + token + L" is given twice";
        if (std::find(result_.options.begin(), result_.options.end(), *number) != result_.options.end()) {
            return L"option " + std::wstring(OptionName(*number)) + L" (" + std::to_wstring(*number) + L") is given twice";
        }
        result_.options.push_back(*number);
        return {};
    }

    std::wstring Finish() {
        std::sort(result_.options.begin(), result_.options.end());
        if (result_.verb != Verb::Fix) return {};
        if (result_.options.empty()) return L"fix needs at least one option, or all";
        const bool programFilesAsked = std::find(result_.options.begin(), result_.options.end(), 15) != result_.options.end();
        if (result_.programFiles && !programFilesAsked) return L"--program-files is given but option program-files (15) is not";
        // Named on its own, the option needs its folder; within "all" it is skipped and reported.
        if (programFilesAsked && !all_ && !result_.programFiles) return L"option program-files (15) needs --program-files <folder>";
        return {};
    }

    std::span<const std::wstring> tokens_;
    const std::function<bool(const std::wstring&)>& logFolderExists_;
    std::size_t index_ = 0;
    Arguments result_;
    bool all_ = false;
    std::vector<std::wstring> seenFlags_;
};

}  // namespace

ParseResult ParseArguments(std::span<const std::wstring> arguments,
                           const std::function<bool(const std::wstring& path)>& logFolderExists) {
    if (arguments.empty()) return Error(L"no command given");
    if (std::any_of(arguments.begin(), arguments.end(), [](const std::wstring& a) { return IsHelp(a); })) {
        return {Arguments{}, {}};
    }
    const std::optional<Verb> verb = VerbOf(arguments[0]);
    if (!verb) return Error(L"unknown command " + arguments[0]);
    return Parser(*verb, arguments.subspan(1), logFolderExists).Parse();
}

std::wstring UsageText() {
    return L"Usage:\n"
           L"  tarvo-repair scan [<option>...] [--json] [--log <file>]\n"
           L"  tarvo-repair fix <option>... [--usb-devices-yes] [--program-files <folder>] [--no-journal] [--log <file>] [--json]\n"
           L"  tarvo-repair undo [<run>] [--log <file>] [--json]\n"
           L"  tarvo-repair journal [--json]\n"
           L"  tarvo-repair --help | /?\n"
           L"\n"
           L"Options (by number or name, or all):\n"
           L"   1 usb-devices       7 command-prompt   13 safe-mode\n"
           L"   2 autorun           8 hidden-files     14 check-disk\n"
           L"   3 file-types        9 tcpip            15 program-files\n"
           L"   4 usb-drives       10 registry-editor  16 lock-workstation\n"
           L"   5 usb-storage      11 winsock          17 display\n"
           L"   6 task-manager     12 folder-options   18 drives\n"
           L"\n"
           L"scan looks at every option, or only at those named. usb-devices runs only with --usb-devices-yes;\n"
           L"program-files needs --program-files with a full path.\n"
           L"Exit codes: 0 done, 3010 done and a restart is needed, 1 a change failed (or scan found something\n"
           L"to repair), 2 bad arguments, 13 undo refused a journaled run, 29 the journal could not be written\n"
           L"(the fix stopped before its next change; --no-journal runs without one), 740 administrator rights\n"
           L"are needed.\n";
}

}  // namespace tarvo::cli
