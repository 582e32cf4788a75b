#include "cli/FixReport.h"

#include "cli/JournalReport.h"
#include "cli/JsonDocument.h"
#include "repairs/RepairOptions.h"

namespace tarvo::cli {

namespace {

std::wstring ChangeCount(int changes) { return std::to_wstring(changes) + (changes == 1 ? L" change" : L" changes"); }

std::wstring OptionLine(const OptionResult& option) {
    std::wstring line = std::to_wstring(option.option) + L" " + std::wstring(repairs::OptionName(option.option)) + L": " +
                        std::wstring(StatusText(option.status));
    if (option.status == OptionResult::Status::Done) line += L" (" + ChangeCount(option.changes) + L")";
    if (!option.note.empty()) line += L": " + option.note;
    if (option.verification == repairs::Verification::Verified) line += L", verified";
    if (option.verification == repairs::Verification::StillNeedsRepair) {
        line += L", still needs repair";
        for (std::size_t i = 0; i < option.stillNeeds.size(); ++i) line += (i == 0 ? L": " : L"; ") + option.stillNeeds[i];
    }
    return line;
}

std::wstring_view GroupOutcomeName(const repairs::GroupTally& tally) {
    if (tally.failed) return L"failed";
    if (tally.cutShort) return L"cancelled";
    return tally.changes ? L"done" : L"already-as-wanted";
}

}  // namespace

std::wstring_view VerificationName(repairs::Verification verification) {
    switch (verification) {
    case repairs::Verification::Verified: return L"verified";
    case repairs::Verification::StillNeedsRepair: return L"needs-repair";
    case repairs::Verification::NotChecked: return L"not-checked";
    }
    return {};
}

std::vector<std::wstring> FixSummaryLines(const FixResult& result) {
    std::vector<std::wstring> lines;
    for (const OptionResult& option : result.options) lines.push_back(OptionLine(option));
    // The groups of every run, in one line when they all succeeded.
    int everyRunChanges = 0;
    for (const GroupResult& group : result.groups) {
        if (group.option != 0) continue;
        everyRunChanges += group.tally.changes;
        if (group.tally.failed > 0) lines.push_back(L"every run: " + repairs::FailureLine(group.line.empty() ? group.name : group.line, group.tally));
    }
    lines.push_back(L"every run: " + (everyRunChanges ? ChangeCount(everyRunChanges) + L" in all" : std::wstring(L"already as wanted")));
    if (result.cancelled) {
        lines.push_back(L"Cancelled after " + ChangeCount(result.changes) + L".");
    } else if (result.changes == 0) {
        lines.push_back(L"Nothing to change: everything was already as wanted.");
    }
    if (result.restartNeeded) lines.push_back(L"Restart the computer to finish the network reset.");
    const std::wstring& runId = result.journal.runId;
    if (!runId.empty()) lines.push_back(L"Journal: " + runId + L" (tarvo-repair undo " + runId + L" puts it back)");
    return lines;
}

void WriteFixDocument(JsonWriter& json, const FixResult& result, bool compact) {
    const FixJournal& journal = result.journal;
    json.Key(L"journal");
    journal.runId.empty() ? json.Null() : json.String(journal.runId);
    json.Key(L"journalError");
    journal.error.empty() ? json.Null() : json.String(CompactText(journal.error, compact));
    WriteFixMembers(json, result, compact);
    if (!journal.folder.empty() && !compact) WriteRunChanges(json, journal.folder);
}

void WriteFixMembers(JsonWriter& json, const FixResult& result, bool compact) {
    json.Member(L"restartNeeded", result.restartNeeded);
    json.Member(L"changeCount", result.changes);
    json.Key(L"options");
    json.BeginArray();
    for (const OptionResult& option : result.options) {
        if (compact) {  // [name, status, verification]
            json.BeginArray();
            json.String(repairs::OptionName(option.option));
            json.String(StatusName(option.status));
            json.String(VerificationName(option.verification));
            json.EndArray();
            continue;
        }
        json.BeginObject();
        json.Member(L"number", option.option);
        json.Member(L"name", repairs::OptionName(option.option));
        json.Member(L"status", StatusName(option.status));
        json.Member(L"verification", VerificationName(option.verification));
        json.Member(L"changes", option.changes);
        json.Member(L"note", option.note);
        json.StringArray(L"stillNeedsRepair", option.stillNeeds);
        json.EndObject();
    }
    json.EndArray();
    if (compact) return;
    json.Key(L"groups");
    json.BeginArray();
    for (const GroupResult& group : result.groups) {
        // The run's own bookkeeping (FIX disabled, value type, first progress step) has no rows.
        if (group.option == 0 && group.tally.changes == 0 && group.tally.alreadyAsWanted == 0) continue;
        json.BeginObject();
        json.Key(L"option");
        group.option == 0 ? json.Null() : json.Number(group.option);
        json.Member(L"name", group.name);
        json.Member(L"changes", group.tally.changes);
        json.Member(L"failed", group.tally.failed);
        json.Member(L"alreadyAsWanted", group.tally.alreadyAsWanted);
        json.Member(L"outcome", GroupOutcomeName(group.tally));
        json.Key(L"error");
        if (group.tally.failed) {
            json.BeginObject();
            json.Member(L"reason", group.tally.reason);
            json.Member(L"target", group.tally.target);
            json.EndObject();
        } else {
            json.Null();
        }
        json.EndObject();
    }
    json.EndArray();
    json.StringArray(L"log", result.logLines);
}

}  // namespace tarvo::cli
