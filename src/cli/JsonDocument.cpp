#include "cli/JsonDocument.h"

namespace tarvo::cli {

std::wstring CompactText(std::wstring_view text, bool compact) {
    if (!compact || JsonString(text).size() <= kCompactTextLimit) return std::wstring(text);
    std::size_t bytes = 2 + 3;  // the quotes and "..."
    std::size_t kept = 0;
    while (kept < text.size()) {
        const bool pair = kept + 1 < text.size() && text[kept] >= 0xD800 && text[kept] <= 0xDBFF;
        const std::size_t units = pair ? 2 : 1;
        const std::size_t cost = JsonString(text.substr(kept, units)).size() - 2;
        if (bytes + cost > kCompactTextLimit) break;
        bytes += cost;
        kept += units;
    }
    return std::wstring(text.substr(0, kept)) + L"...";
}

std::string JsonDocument(const DocumentHeader& header, const JsonMembers& members) {
    JsonWriter json;
    json.BeginObject();
    json.Member(L"schemaVersion", kJsonSchemaVersion);
    json.Member(L"program", L"tarvo-repair");
    json.Member(L"version", TARVO_VERSION_TEXT);
    json.Key(L"command");
    header.command.empty() ? json.Null() : json.String(header.command);
    json.Member(L"computer", header.computer);
    json.Member(L"time", header.time);
    json.Member(L"elevated", header.elevated);
    json.Member(L"exitCode", static_cast<int>(ExitCodeOf(header.outcome)));
    json.Member(L"outcome", OutcomeName(header.outcome));
    json.Key(L"error");
    header.error.empty() ? json.Null() : json.String(CompactText(header.error, header.compact));
    json.Key(L"logError");
    header.logError.empty() ? json.Null() : json.String(CompactText(header.logError, header.compact));
    if (members) members(json, header.compact);
    json.EndObject();
    return json.Text();
}

}  // namespace tarvo::cli
