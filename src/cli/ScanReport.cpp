#include "cli/ScanReport.h"

#include "cli/RepairOptions.h"

namespace tarvo::cli {

std::vector<std::wstring> ScanTextLines(std::span<const repairs::OptionFinding> findings) {
    std::vector<std::wstring> lines = repairs::FindingLines(findings, &OptionName);
    std::wstring names;
    for (const repairs::OptionFinding& finding : findings) {
        if (finding.verdict != repairs::Verdict::NeedsRepair) continue;
        names += (names.empty() ? L"" : L" ") + std::wstring(OptionName(finding.option));
    }
    lines.push_back(names.empty() ? L"Nothing needs repair." : L"Needs repair: " + names);
    return lines;
}

void WriteScanMembers(JsonWriter& json, std::span<const repairs::OptionFinding> findings) {
    json.Member(L"needsRepair", repairs::AnyNeedsRepair(findings));
    json.Key(L"options");
    json.BeginArray();
    for (const repairs::OptionFinding& finding : findings) {
        json.BeginObject();
        json.Member(L"number", finding.option);
        json.Member(L"name", OptionName(finding.option));
        json.Member(L"verdict", repairs::VerdictText(finding.verdict));
        json.Key(L"details");
        json.BeginArray();
        for (const std::wstring& detail : finding.details) json.String(detail);
        json.EndArray();
        json.Key(L"plan");
        json.BeginArray();
        for (const std::wstring& step : finding.plan) json.String(step);
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace tarvo::cli
