#include "cli/Arguments.h"

#include <windows.h>

#include <algorithm>

#include "repairs/RepairOptions.h"

namespace tarvo::cli {

namespace {

using system::CheckedPath;
using system::DriveTypeQuery;
using system::Shown;
using repairs::kProgramFilesOption;

constexpr int kUsbDevicesOption = 1;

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

std::wstring OptionText(int number) {
    return L"option " + std::wstring(repairs::OptionName(number)) + L" (" + std::to_wstring(number) + L")";
}

// Parses the tokens after the verb.
class Parser {
public:
    Parser(Verb verb, std::span<const std::wstring> tokens, const DriveTypeQuery& driveType)
        : tokens_(tokens), driveType_(driveType) {
        result_.verb = verb;
    }

    std::optional<Arguments> Parse(std::wstring& error) {
        for (index_ = 0; index_ < tokens_.size() && error.empty(); ++index_) {
            const std::wstring& token = tokens_[index_];
            error = token.rfind(L"--", 0) == 0 ? Flag(token) : Positional(token);
        }
        if (error.empty()) error = Finish();
        if (!error.empty()) return std::nullopt;
        return std::move(result_);
    }

private:
    bool Allows(std::wstring_view flag) const {
        const bool json = flag == L"--json" || flag == L"--json-compact";
        switch (result_.verb) {
        case Verb::Fix: return true;
        case Verb::Scan:
        case Verb::Undo: return json || flag == L"--log";
        case Verb::Journal: return json;
        case Verb::Help:
        case Verb::Version: return false;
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
        const bool known = name == L"--json" || name == L"--json-compact" || name == L"--usb-devices-yes" || name == L"--log" ||
                           name == L"--program-files" || name == L"--no-journal";
        if (!known) return L"unknown flag " + Shown(token);
        if (!Allows(name)) return name + L" does not apply to this command";
        // The two JSON forms are one choice.
        const std::wstring family = name == L"--json-compact" ? L"--json" : name;
        if (std::find(seenFlags_.begin(), seenFlags_.end(), family) != seenFlags_.end()) {
            return family == L"--json" ? L"--json or --json-compact is given twice" : name + L" is given twice";
        }
        seenFlags_.push_back(family);
        const bool takesValue = name == L"--log" || name == L"--program-files";
        if (!takesValue) {
            if (equals != std::wstring::npos) return name + L" takes no value";
            if (name == L"--usb-devices-yes") {
                result_.usbDevicesYes = true;
            } else if (name == L"--no-journal") {
                result_.noJournal = true;
            } else {
                result_.json = true;
                result_.compact = name == L"--json-compact";
            }
            return {};
        }
        std::optional<std::wstring> value = TakeValue(token, equals);
        if (!value || value->empty()) return name + L" needs a value";
        if (name == L"--log") {
            if (std::wstring problem = system::LogPathProblem(*value); !problem.empty()) return L"--log " + Shown(*value) + L" " + problem;
            result_.logPath = std::move(value);
            return {};
        }
        CheckedPath folder = system::CheckProgramFilesFolder(*value, driveType_);
        if (!folder.problem.empty()) return L"--program-files " + Shown(*value) + L" " + folder.problem;
        result_.programFiles = std::move(folder.path);
        return {};
    }

    std::wstring Positional(const std::wstring& token) {
        switch (result_.verb) {
        case Verb::Scan:
        case Verb::Fix: return Option(token);
        case Verb::Undo:
            if (result_.runId) return L"undo takes one run, not also " + Shown(token);
            if (!LooksLikeRunId(token)) return L"unknown run " + Shown(token) + L" (see tarvo-repair journal)";
            result_.runId = token;
            return {};
        default: return L"unexpected argument " + Shown(token);
        }
    }

    std::wstring Option(const std::wstring& token) {
        if (Same(token, L"all")) {
            if (all_ || !result_.options.empty()) return L"all already includes every option; " + token + L" is given twice";
            all_ = true;
            for (int n = 1; n <= repairs::kOptionCount; ++n) result_.options.push_back(n);
            return {};
        }
        const std::optional<int> number = repairs::OptionNumber(token);
        if (!number) return L"unknown option " + Shown(token) + L" (options are 1 to 18 or their names, see --help)";
        if (all_) return L"all already includes every option; " + token + L" is given twice";
        if (std::find(result_.options.begin(), result_.options.end(), *number) != result_.options.end()) {
            return OptionText(*number) + L" is given twice";
        }
        result_.options.push_back(*number);
        return {};
    }

    bool Asked(int option) const {
        return std::find(result_.options.begin(), result_.options.end(), option) != result_.options.end();
    }

    std::wstring Finish() {
        std::sort(result_.options.begin(), result_.options.end());
        if (result_.verb != Verb::Fix) return {};
        if (result_.options.empty()) return L"fix needs at least one option, or all";
        if (result_.programFiles && !Asked(kProgramFilesOption)) return L"--program-files is given but " + OptionText(kProgramFilesOption) + L" is not";
        if (result_.usbDevicesYes && !Asked(kUsbDevicesOption)) return L"--usb-devices-yes is given but " + OptionText(kUsbDevicesOption) + L" is not";
        // Named on its own, an option needs its flag; within "all" it is skipped and reported.
        if (all_) return {};
        if (Asked(kProgramFilesOption) && !result_.programFiles) return OptionText(kProgramFilesOption) + L" needs --program-files <folder>";
        if (Asked(kUsbDevicesOption) && !result_.usbDevicesYes) {
            return OptionText(kUsbDevicesOption) + L" removes the records of every USB device, keyboards and mice too, and "
                                                   L"runs only with --usb-devices-yes";
        }
        return {};
    }

    std::span<const std::wstring> tokens_;
    const DriveTypeQuery& driveType_;
    std::size_t index_ = 0;
    Arguments result_;
    bool all_ = false;
    std::vector<std::wstring> seenFlags_;
};

}  // namespace

std::wstring_view VerbName(Verb verb) {
    switch (verb) {
    case Verb::Scan: return L"scan";
    case Verb::Fix: return L"fix";
    case Verb::Undo: return L"undo";
    case Verb::Journal: return L"journal";
    case Verb::Help: return L"help";
    case Verb::Version: return L"version";
    }
    return {};
}

JsonForm JsonFormOf(std::span<const std::wstring> arguments) {
    JsonForm form;
    for (const std::wstring& token : arguments) {
        if (Same(token, L"--json")) form.json = true;
        if (Same(token, L"--json-compact")) form.json = form.compact = true;
    }
    return form;
}

ParseResult ParseArguments(std::span<const std::wstring> arguments, const DriveTypeQuery& driveType) {
    ParseResult result;
    const auto fail = [&](std::wstring error) {
        result.error = std::move(error);
        return result;
    };
    const auto special = [&](Verb verb) {
        result.verb = verb;
        result.arguments.emplace();
        result.arguments->verb = verb;
        const JsonForm form = JsonFormOf(arguments);
        result.arguments->json = form.json;
        result.arguments->compact = form.compact;
        return result;
    };
    if (std::any_of(arguments.begin(), arguments.end(), [](const std::wstring& a) { return IsHelp(a); })) return special(Verb::Help);
    if (std::any_of(arguments.begin(), arguments.end(), [](const std::wstring& a) { return Same(a, L"--version"); })) {
        return special(Verb::Version);
    }
    if (arguments.empty()) return fail(L"no command given");
    result.verb = VerbOf(arguments[0]);
    if (!result.verb) return fail(L"unknown command " + Shown(arguments[0]));
    std::wstring error;
    result.arguments = Parser(*result.verb, arguments.subspan(1), driveType).Parse(error);
    result.error = std::move(error);
    return result;
}

std::vector<std::wstring> UsageLines() {
    std::vector<std::wstring> lines{
        L"Usage:",
        L"  tarvo-repair scan [<option>...] [--json | --json-compact] [--log <file>]",
        L"  tarvo-repair fix <option>...|all [--usb-devices-yes] [--program-files <folder>] [--no-journal]",
        L"                   [--log <file>] [--json | --json-compact]",
        L"  tarvo-repair undo [<run>] [--log <file>] [--json | --json-compact]",
        L"  tarvo-repair journal [--json | --json-compact]",
        L"  tarvo-repair --version [--json | --json-compact]",
        L"  tarvo-repair --help | /?",
        L"",
        L"Options (by number or name, or all):",
    };
    // Three columns of six, 20 characters apart: "   1 usb-devices       7 command-prompt   13 safe-mode".
    for (int row = 1; row <= repairs::kOptionCount / 3; ++row) {
        std::wstring line;
        for (int column = 0; column < 3; ++column) {
            const int number = row + column * repairs::kOptionCount / 3;
            line.resize(std::max(line.size(), static_cast<std::size_t>(20 * column)), L' ');
            line += (number < 10 ? L"   " : L"  ") + std::to_wstring(number) + L" " + std::wstring(repairs::OptionName(number));
        }
        lines.push_back(std::move(line));
    }
    lines.insert(lines.end(), {
        L"",
        L"usb-devices runs only with --usb-devices-yes; program-files needs --program-files with a full path on a",
        L"fixed drive. Within all, an option without its flag is skipped. A fix scans the options it fixed again.",
        L"--json prints one JSON document; --json-compact a short one (at most 2,048 characters).",
        L"",
        L"Exit codes:",
        L"     0  done (scan: nothing needs repair; fix: also when nothing needed a change)",
        L"  3010  done, restart the computer to finish (TCP/IP or Winsock reset)",
        L"     1  scan: something needs repair; fix, undo: a change failed or a fixed option still needs repair",
        L"    13  undo refused a journaled run that failed the journal's checks; nothing was changed",
        L"    29  fix: the journal could not be written; it stopped before the change it could not record",
        L"        (--no-journal runs without a journal, and the run cannot be undone)",
        L"    87  bad arguments; nothing was changed",
        L"   740  fix or undo without administrator rights; nothing was changed",
        L"  1602  cancelled (Ctrl+C, console closed, shutdown); the changes made so far are journaled",
        L"  1603  internal error",
    });
    return lines;
}

}  // namespace tarvo::cli
