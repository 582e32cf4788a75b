#include "cli/JournalReport.h"


#include "cli/RepairOptions.h"
#include "cli/UtcTime.h"

namespace tarvo::cli {

namespace {

using journal::FieldText;
using journal::JsonFields;

// What a change touched, as the log names it.
std::wstring Target(const JsonFields& record) {
    const std::wstring kind = FieldText(record, "kind");
    if (kind == L"value") {
        const std::wstring name = FieldText(record, "name");
        return FieldText(record, "root") + L"\\" + FieldText(record, "key") + L"\\" + (name.empty() ? L"(default)" : name);
    }
    if (kind == L"file") return FieldText(record, "path");
    if (kind == L"command") return FieldText(record, "line");
    return FieldText(record, "root") + L"\\" + FieldText(record, "key");
}

void WriteOptionNames(JsonWriter& json, const std::optional<std::vector<int>>& options) {
    json.Key(L"options");
    if (!options) {
        json.Null();  // an older manifest did not note them
        return;
    }
    json.BeginArray();
    for (int option : *options) json.String(OptionName(option));
    json.EndArray();
}

}  // namespace

void WriteRunChanges(JsonWriter& json, const std::wstring& folder) {
    json.Key(L"changes");
    json.BeginArray();
    std::int64_t number = 0;
    for (const journal::JournaledChange& change : journal::ReadCheckedManifest(folder, nullptr).changes) {
        json.BeginObject();
        json.Member(L"change", ++number);
        json.Member(L"kind", FieldText(change.record, "kind"));
        json.Member(L"target", Target(change.record));
        json.Member(L"outcome", change.outcome ? FieldText(*change.outcome, "outcome") : std::wstring(L"unknown"));
        json.Member(L"error", change.outcome ? FieldText(*change.outcome, "error") : std::wstring());
        json.EndObject();
    }
    json.EndArray();
}

std::vector<std::wstring> JournalTextLines(const std::vector<RunListing>& runs) {
    if (runs.empty()) return {L"No journaled runs."};
    std::vector<std::wstring> lines;
    for (const RunListing& entry : runs) {
        if (!entry.run.distrust.empty()) {
            lines.push_back(entry.run.id + L"  untrusted: " + entry.run.distrust);
            continue;
        }
        if (!entry.run.refusal.empty()) {
            lines.push_back(entry.run.id + L"  " + IsoFromJournalTime(entry.run.started).value_or(entry.run.started) +
                            L"  refused: " + entry.run.refusal);
            continue;
        }
        std::wstring options = entry.run.options ? L"(none)" : L"(not recorded)";
        if (entry.run.options && !entry.run.options->empty()) {
            options.clear();
            for (int option : *entry.run.options) options += (options.empty() ? L"" : L" ") + std::wstring(OptionName(option));
        }
        std::wstring line = entry.run.id + L"  " + IsoFromJournalTime(entry.run.started).value_or(entry.run.started) +
                            L"  options: " + options + L"  changes: " + std::to_wstring(entry.changes) + L" (" +
                            std::to_wstring(entry.failed) + L" failed, " + std::to_wstring(entry.notReversible) +
                            L" not reversible)  " + std::wstring(RunEndName(entry.end));
        if (entry.run.undone) line += L"  undone";
        lines.push_back(std::move(line));
    }
    return lines;
}

void WriteJournalTime(JsonWriter& json, std::wstring_view name, const std::wstring& journalTime) {
    const std::optional<std::wstring> iso = IsoFromJournalTime(journalTime);
    json.Key(name);
    iso ? json.String(*iso) : json.Null();
}

void WriteJournalMembers(JsonWriter& json, const std::vector<RunListing>& runs, bool compact) {
    json.Key(L"runs");
    json.BeginArray();
    const std::size_t first = compact && runs.size() > kCompactRuns ? runs.size() - kCompactRuns : 0;
    for (std::size_t i = first; i < runs.size(); ++i) {
        const RunListing& entry = runs[i];
        json.BeginObject();
        json.Member(L"id", entry.run.id);
        if (!entry.run.distrust.empty()) {
            json.Member(L"untrusted", entry.run.distrust);  // nothing else of it was read
            json.EndObject();
            continue;
        }
        WriteJournalTime(json, L"started", entry.run.started);
        if (!entry.run.refusal.empty()) json.Member(L"refused", entry.run.refusal);
        json.Member(L"end", RunEndName(entry.end));
        json.Member(L"changes", entry.changes);
        json.Member(L"failed", entry.failed);
        json.Member(L"undone", entry.run.undone);
        if (!compact) {
            WriteOptionNames(json, entry.run.options);
            json.Member(L"notReversible", entry.notReversible);
            json.Member(L"reversible", entry.run.reversibleChanges);
        }
        json.EndObject();
    }
    json.EndArray();
}

void WriteUndoMembers(JsonWriter& json, const journal::JournaledRun& run, const journal::UndoSummary& summary,
                      const std::vector<std::wstring>& log, bool compact) {
    json.Member(L"run", run.id);
    WriteJournalTime(json, L"started", run.started);
    json.Member(L"restored", summary.restored);
    json.Member(L"kept", summary.kept);
    json.Member(L"failed", summary.failed);
    json.Member(L"notReversible", summary.notReversible);
    json.Member(L"neverRecorded", summary.unrecorded);
    json.Member(L"alreadyUndone", summary.alreadyUndone);
    if (!compact) json.StringArray(L"log", log);
}

}  // namespace tarvo::cli
