#include "cli/RepairProgram.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "cli/Arguments.h"
#include "cli/FixCommand.h"
#include "cli/FixReport.h"
#include "cli/JournalListing.h"
#include "cli/JournalReport.h"
#include "cli/LogTarget.h"
#include "cli/ProgramReport.h"
#include "cli/ScanReport.h"
#include "cli/UtcTime.h"
#include "host/MessageBoxes.h"
#include "host/TextCodec.h"
#include "journal/JournalFolder.h"
#include "repairs/RepairSequence.h"
#include "repairs/UndoTargets.h"
#include "journal/RunUndo.h"
#include "registry/cRegistry.h"
#include "repairs/Scan.h"

namespace tarvo::cli {

namespace {

// The registry object's message boxes, if it ever shows one, go to the report; a question is answered
// No, as nobody is there to answer it.
class ConsoleMessageBoxes final : public host::MessageBoxes {
public:
    explicit ConsoleMessageBoxes(ProgramReport& report) : report_(report) {}
    int Show(HWND, const std::wstring& text, const std::wstring& title, UINT style) override {
        report_.Problem(title + L": " + text);
        return (style & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    }

private:
    ProgramReport& report_;
};

class Program {
public:
    Program(const ProgramEnvironment& environment, ProgramReport& report) : environment_(environment), report_(report) {}

    int Run(std::span<const std::wstring> tokens) {
        const ParseResult parsed = ParseArguments(tokens, environment_.driveType);
        const JsonForm form = JsonFormOf(tokens);
        report_.ChangeForm({form.json, form.compact, parsed.verb ? VerbName(*parsed.verb) : L""});
        if (!parsed.arguments) return BadArguments(parsed.error);
        arguments_ = *parsed.arguments;
        switch (arguments_.verb) {
        case Verb::Help: return Help();
        case Verb::Version:
            report_.Line(L"tarvo-repair " + std::wstring(TARVO_VERSION_TEXT));
            return report_.Finish(Outcome::Done);
        case Verb::Scan: return AcceptLog() ? Scan() : kExitBadArguments;
        case Verb::Fix: return AcceptLog() ? Fix() : kExitBadArguments;
        case Verb::Undo: return Undo();
        case Verb::Journal: return Journal();
        }
        return BadArguments(L"unknown command");
    }

private:
    int BadArguments(const std::wstring& error) {
        report_.Problem(error, true);
        return report_.Finish(Outcome::BadArguments, {}, error);
    }

    // The log file is tried before anything is changed; from then on every outcome writes it.
    bool AcceptLog() {
        if (!arguments_.logPath) return true;
        if (const std::wstring problem = TryLogTarget(*arguments_.logPath); !problem.empty()) {
            BadArguments(L"--log " + system::Shown(*arguments_.logPath) + L" " + problem);
            return false;
        }
        report_.KeepLog(*arguments_.logPath);
        return true;
    }

    int Help() {
        const std::vector<std::wstring> usage = UsageLines();
        report_.Lines(usage);
        return report_.Finish(Outcome::Done, [&](JsonWriter& json, bool) { json.StringArray(L"usage", usage); });
    }

    // Changes need administrator rights: said before anything is changed.
    int NotElevated() {
        const std::wstring message = std::wstring(VerbName(arguments_.verb)) +
                                     L" changes HKEY_LOCAL_MACHINE and needs administrator rights: run it from an elevated "
                                     L"prompt or as SYSTEM. Nothing was changed.";
        report_.Problem(message);
        return report_.Finish(Outcome::NotElevated, {}, message);
    }

    int Scan() {
        std::vector<repairs::OptionFinding> findings = repairs::ScanOptions({environment_.windowsFolder(), std::nullopt});
        // Named options only: a fleet's detection looks at what its remediation repairs.
        if (!arguments_.options.empty()) {
            std::erase_if(findings, [&](const repairs::OptionFinding& finding) {
                return std::find(arguments_.options.begin(), arguments_.options.end(), finding.option) == arguments_.options.end();
            });
        }
        report_.Lines(ScanTextLines(findings));
        return report_.Finish(repairs::AnyNeedsRepair(findings) ? Outcome::NeedsRepair : Outcome::Healthy,
                              [&](JsonWriter& json, bool compact) { WriteScanMembers(json, findings, compact); });
    }

    int Fix() {
        if (!environment_.isElevated()) return NotElevated();
        ConsoleMessageBoxes boxes(report_);
        registry::cRegistry registry(boxes);
        const std::wstring journalRoot = arguments_.noJournal ? std::wstring() : environment_.journalRoot;
        const FixResult result =
            RunFix(arguments_, registry, {environment_.windowsFolder(), environment_.launcher, journalRoot, environment_.cancelRequested},
                   [&](const std::wstring& line) { report_.Line(line); });
        report_.Lines(FixSummaryLines(result));
        return report_.Finish(FixOutcome(result), [&](JsonWriter& json, bool compact) { WriteFixDocument(json, result, compact); });
    }

    journal::UndoScope UndoTargets() const {
        return repairs::UndoTargets(repairs::RepairSequence(), environment_.windowsFolder ? environment_.windowsFolder() : std::wstring());
    }

    std::wstring RootDistrust() const {
        return environment_.journalRoot.empty() ? std::wstring() : journal::RootDistrust(environment_.journalRoot);
    }

    int Journal() {
        const std::vector<RunListing> runs = ListJournal(environment_.journalRoot, UndoTargets());
        const std::wstring rootDistrust = RootDistrust();
        if (!rootDistrust.empty()) report_.Line(UntrustedRootLine(environment_.journalRoot, rootDistrust));
        report_.Lines(JournalTextLines(runs));
        return report_.Finish(Outcome::Done, [&](JsonWriter& json, bool compact) {
            if (!rootDistrust.empty()) json.Member(L"untrustedRoot", rootDistrust);
            WriteJournalMembers(json, runs, compact);
        });
    }

    // Nothing is changed: the run, its folder or its manifest failed the journal's checks.
    int UndoRefused(const journal::JournaledRun& run, const std::wstring& why) {
        const std::wstring message = L"The journaled run " + run.id + L" was refused (" + why + L"): nothing was changed.";
        report_.Problem(message);
        return report_.Finish(Outcome::JournalRefused, [&](JsonWriter& json, bool) {
            json.Member(L"run", run.id);
            json.Member(L"refused", why);
        }, message);
    }

    int Undo() {
        const journal::UndoScope scope = UndoTargets();
        const std::wstring& root = environment_.journalRoot;
        std::optional<journal::JournaledRun> run;
        if (arguments_.runId) {
            if (!root.empty()) run = journal::FindRun(root, *arguments_.runId, &scope);
            if (!run) return BadArguments(L"unknown run " + *arguments_.runId + L" (see tarvo-repair journal)");
        } else {
            if (!root.empty()) run = journal::LastRun(root, &scope);
            if (!run) {
                const std::wstring distrust = RootDistrust();
                return BadArguments(distrust.empty() ? L"there is no journaled run to undo" : UntrustedRootLine(root, distrust));
            }
        }
        if (!AcceptLog()) return kExitBadArguments;
        if (!run->distrust.empty()) return UndoRefused(*run, L"not trusted: " + run->distrust);
        if (!run->refusal.empty()) return UndoRefused(*run, run->refusal);
        if (!environment_.isElevated()) return NotElevated();
        std::vector<std::wstring> log{L"Undoing the repair run of " + IsoFromJournalTime(run->started).value_or(run->started) + L"..."};
        report_.Line(log.front());
        const journal::UndoSummary summary = journal::UndoRun(run->folder, scope, [&](const std::wstring& line) {
            log.push_back(line);
            report_.Line(line);
        });
        if (!summary.refused.empty()) return UndoRefused(*run, summary.refused);
        Outcome outcome = summary.alreadyUndone ? Outcome::NothingToChange : Outcome::Done;
        if (summary.failed > 0) outcome = Outcome::Failed;
        return report_.Finish(outcome, [&](JsonWriter& json, bool compact) { WriteUndoMembers(json, *run, summary, log, compact); });
    }

    const ProgramEnvironment& environment_;
    ProgramReport& report_;
    Arguments arguments_;
};

}  // namespace

int RunRepairProgram(std::span<const std::wstring> arguments, const ProgramEnvironment& environment) noexcept {
    try {
        const JsonForm form = JsonFormOf(arguments);
        ProgramReport report(environment.console, {form.json, form.compact, {}}, environment.isElevated);
        try {
            return Program(environment, report).Run(arguments);
        } catch (const std::exception& error) {
            const std::wstring message = L"internal error: " + host::FromAnsi(error.what());
            report.Problem(message);
            return report.Finish(Outcome::InternalError, {}, message);
        }
    } catch (...) {
    }
    return kExitInternalError;
}

}  // namespace tarvo::cli
