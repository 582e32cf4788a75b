#include "cli/JournalReport.h"


#include "cli/RepairOptions.h"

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

void WriteOptionNames(JsonWriter& json, const std::vector<int>& options) {
    json.Key(L"options");
    json.BeginArray();
    for (int option : options) json.String(OptionName(option));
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
            lines.push_back(entry.run.id + L"  " + entry.run.started + L"  refused: " + entry.run.refusal);
            continue;
        }
        std::wstring options = entry.run.options ? L"(none)" : L"(not recorded)";
        if (entry.run.options && !entry.run.options->empty()) {
            options.clear();
            for (int option : *entry.run.options) options += (options.empty() ? L"" : L" ") + std::wstring(OptionName(option));
        }
        std::wstring line = entry.run.id + L"  " + entry.run.started + L"  options: " + options +
                            L"  changes: " + std::to_wstring(entry.changes) + L" (" + std::to_wstring(entry.failed) +
                            L" failed, " + std::to_wstring(entry.notReversible) + L" not reversible)";
        if (entry.run.cancelled) line += L"  cancelled";
        if (!entry.run.ended) line += L"  did not finish";
        if (entry.run.undone) line += L"  undone";
        lines.push_back(std::move(line));
    }
    return lines;
}

void WriteJournalMembers(JsonWriter& json, const std::vector<RunListing>& runs) {
    json.Key(L"runs");
    json.BeginArray();
    for (const RunListing& entry : runs) {
        json.BeginObject();
        json.Member(L"id", entry.run.id);
        if (!entry.run.distrust.empty()) {
            json.Member(L"untrusted", entry.run.distrust);  // nothing else of it was read
            json.EndObject();
            continue;
        }
        json.Member(L"started", entry.run.started);
        if (!entry.run.refusal.empty()) json.Member(L"refused", entry.run.refusal);
        if (entry.run.options) {
            WriteOptionNames(json, *entry.run.options);
        } else {
            json.Key(L"options");
            json.Null();  // an older manifest did not note them
        }
        json.Member(L"changes", entry.changes);
        json.Member(L"failed", entry.failed);
        json.Member(L"notReversible", entry.notReversible);
        json.Member(L"reversible", entry.run.reversibleChanges);
        json.Member(L"undone", entry.run.undone);
        json.Member(L"ended", entry.run.ended ? std::wstring(entry.run.cancelled ? L"cancelled" : L"done") : std::wstring(L"no"));
        json.EndObject();
    }
    json.EndArray();
}

void WriteUndoMembers(JsonWriter& json, const journal::JournaledRun& run, const journal::UndoSummary& summary,
                      const std::vector<std::wstring>& log) {
    json.Member(L"run", run.id);
    json.Member(L"started", run.started);
    json.Member(L"restored", summary.restored);
    json.Member(L"kept", summary.kept);
    json.Member(L"failed", summary.failed);
    json.Member(L"notReversible", summary.notReversible);
    json.Member(L"alreadyUndone", summary.alreadyUndone);
    json.Key(L"log");
    json.BeginArray();
    for (const std::wstring& line : log) json.String(line);
    json.EndArray();
}

}  // namespace tarvo::cli
