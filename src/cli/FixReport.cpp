#include "cli/FixReport.h"

#include "cli/RepairOptions.h"

namespace tarvo::cli {

namespace {

std::wstring ChangeCount(int changes) { return std::to_wstring(changes) + (changes == 1 ? L" change" : L" changes"); }

}  // namespace

std::vector<std::wstring> FixSummaryLines(const FixResult& result) {
    std::vector<std::wstring> lines;
    for (const OptionResult& option : result.options) {
        std::wstring line = std::to_wstring(option.option) + L" " + std::wstring(OptionName(option.option)) + L": " +
                            std::wstring(StatusText(option.status));
        if (option.status == OptionResult::Status::Done) line += L" (" + ChangeCount(option.changes) + L")";
        if (!option.note.empty()) line += L": " + option.note;
        lines.push_back(std::move(line));
    }
    // The groups of every run, in one line when they all succeeded.
    int everyRunChanges = 0;
    for (const GroupResult& group : result.groups) {
        if (group.option != 0) continue;
        everyRunChanges += group.tally.changes;
        if (group.tally.failed > 0) lines.push_back(L"every run: " + repairs::FailureLine(group.line.empty() ? group.name : group.line, group.tally));
    }
    lines.push_back(L"every run: " + ChangeCount(everyRunChanges) + L" in all");
    if (result.restartNeeded) lines.push_back(L"Restart the computer to finish the network reset.");
    return lines;
}

void WriteFixMembers(JsonWriter& json, const FixResult& result) {
    json.Member(L"restartNeeded", result.restartNeeded);
    json.Key(L"options");
    json.BeginArray();
    for (const OptionResult& option : result.options) {
        json.BeginObject();
        json.Member(L"number", option.option);
        json.Member(L"name", OptionName(option.option));
        json.Member(L"status", StatusText(option.status));
        json.Member(L"note", option.note);
        json.Member(L"changes", option.changes);
        json.EndObject();
    }
    json.EndArray();
    json.Key(L"groups");
    json.BeginArray();
    for (const GroupResult& group : result.groups) {
        // The run's own bookkeeping (FIX disabled, value type, first progress step) changes nothing.
        if (group.option == 0 && group.tally.changes == 0) continue;
        json.BeginObject();
        json.Key(L"option");
        if (group.option == 0) {
            json.Null();
        } else {
            json.Number(group.option);
        }
        json.Member(L"name", group.name);
        json.Member(L"changes", group.tally.changes);
        json.Member(L"failed", group.tally.failed);
        json.Member(L"outcome", group.tally.failed ? L"failed" : group.tally.changes ? L"succeeded" : L"nothing to change");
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
    json.Key(L"log");
    json.BeginArray();
    for (const std::wstring& line : result.logLines) json.String(line);
    json.EndArray();
}

}  // namespace tarvo::cli
