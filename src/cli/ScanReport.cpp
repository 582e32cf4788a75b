#include "cli/ScanReport.h"

#include "repairs/RepairOptions.h"

namespace tarvo::cli {

std::wstring_view VerdictName(repairs::Verdict verdict) {
    return verdict == repairs::Verdict::NeedsRepair ? L"needs-repair" : repairs::VerdictText(verdict);
}

std::vector<std::wstring> ScanTextLines(std::span<const repairs::OptionFinding> findings) {
    std::vector<std::wstring> lines = repairs::FindingLines(findings, &repairs::OptionName);
    std::wstring names;
    for (const repairs::OptionFinding& finding : findings) {
        if (finding.verdict != repairs::Verdict::NeedsRepair) continue;
        names += (names.empty() ? L"" : L" ") + std::wstring(repairs::OptionName(finding.option));
    }
    lines.push_back(names.empty() ? L"Nothing needs repair." : L"Needs repair: " + names);
    return lines;
}

void WriteScanMembers(JsonWriter& json, std::span<const repairs::OptionFinding> findings, bool compact) {
    json.Member(L"needsRepair", repairs::AnyNeedsRepair(findings));
    json.Key(L"options");
    json.BeginArray();
    for (const repairs::OptionFinding& finding : findings) {
        if (compact) {  // [name, verdict]
            json.BeginArray();
            json.String(repairs::OptionName(finding.option));
            json.String(VerdictName(finding.verdict));
            json.EndArray();
            continue;
        }
        json.BeginObject();
        json.Member(L"number", finding.option);
        json.Member(L"name", repairs::OptionName(finding.option));
        json.Member(L"verdict", VerdictName(finding.verdict));
        json.StringArray(L"details", finding.details);
        json.StringArray(L"plan", finding.plan);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace tarvo::cli
