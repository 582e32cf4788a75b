#include "journal/JournalFolder.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <filesystem>

#include "host/SystemFunction.h"
#include "host/UniqueHandle.h"
#include "journal/RunJournal.h"

namespace tarvo::journal {

namespace {

// "YYYYMMDDTHHMMSSZ", optionally followed by "-<n>"; its order among runs of the same second.
std::optional<int> RunNameOrder(const std::wstring& name) {
    if (name.size() < 16 || name[8] != L'T' || name[15] != L'Z') return std::nullopt;
    for (std::size_t i = 0; i < 15; ++i) {
        if (i != 8 && !std::iswdigit(name[i])) return std::nullopt;
    }
    if (name.size() == 16) return 1;
    if (name[16] != L'-' || name.size() == 17 || name.size() > 20) return std::nullopt;
    int order = 0;
    for (std::size_t i = 17; i < name.size(); ++i) {
        if (!std::iswdigit(name[i])) return std::nullopt;
        order = order * 10 + (name[i] - L'0');
    }
    return order;
}

}  // namespace

std::wstring DefaultJournalRoot() {
    // The shell and COM libraries are loaded by the first look-up, not with the program.
    static const host::SystemFunction<decltype(&SHGetKnownFolderPath)> knownFolder(L"shell32.dll", "SHGetKnownFolderPath");
    static const host::SystemFunction<decltype(&CoTaskMemFree)> freeMemory(L"ole32.dll", "CoTaskMemFree");
    if (!knownFolder || !freeMemory) return {};
    PWSTR folder = nullptr;
    if (FAILED(knownFolder(FOLDERID_ProgramData, 0, nullptr, &folder))) {
        freeMemory(folder);
        return {};
    }
    std::wstring root = folder;
    freeMemory(folder);
    return root + L"\\Tarvo USB Repair\\Journal";
}

std::vector<std::wstring> RunFolders(const std::wstring& root) {
    struct Run {
        std::wstring name;
        int order;
    };
    std::vector<Run> runs;
    WIN32_FIND_DATAW entry{};
    const host::UniqueFindHandle find(FindFirstFileW((root + L"\\*").c_str(), &entry));
    if (find) {
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
            if (const std::optional<int> order = RunNameOrder(entry.cFileName)) runs.push_back({entry.cFileName, *order});
        } while (FindNextFileW(find.Get(), &entry));
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        const int byTime = a.name.compare(0, 16, b.name, 0, 16);
        return byTime != 0 ? byTime < 0 : a.order < b.order;
    });
    std::vector<std::wstring> folders;
    for (const Run& run : runs) folders.push_back(root + L"\\" + run.name);
    return folders;
}

std::optional<std::vector<JsonFields>> ReadManifest(const std::wstring& folder) {
    const std::optional<host::ByteArray> bytes = ReadWholeFile(folder + L"\\" + kManifestName);
    if (!bytes) return std::nullopt;
    std::vector<JsonFields> lines;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \r\t") == std::string_view::npos) continue;
        std::optional<JsonFields> fields = ParseJsonLine(line);
        if (!fields) break;
        lines.push_back(std::move(*fields));
    }
    return lines;
}

std::vector<JournaledChange> PairChanges(const std::vector<JsonFields>& manifest) {
    std::vector<JournaledChange> changes;
    for (const JsonFields& line : manifest) {
        const auto number = line.find("change");
        if (number == line.end()) continue;
        const std::size_t index = std::wcstoul(number->second.c_str(), nullptr, 10);
        if (line.contains("kind")) {
            if (index == changes.size() + 1) changes.push_back({line, std::nullopt});
        } else if (index >= 1 && index <= changes.size()) {
            changes[index - 1].outcome = line;
        }
    }
    return changes;
}

bool UndoCanPutBack(const JournaledChange& change) {
    const auto kind = change.record.find("kind");
    if (kind == change.record.end() || kind->second == L"command") return false;
    if (kind->second == L"tree" || !change.outcome) return true;
    const auto outcome = change.outcome->find("outcome");
    return outcome == change.outcome->end() || outcome->second != L"failed";
}

std::optional<JournaledRun> ReadRunSummary(const std::wstring& folder) {
    const std::optional<std::vector<JsonFields>> manifest = ReadManifest(folder);
    if (!manifest || manifest->empty() || !manifest->front().contains("journal")) return std::nullopt;
    JournaledRun run;
    run.folder = folder;
    run.id = folder.substr(folder.rfind(L'\\') + 1);
    if (const auto started = manifest->front().find("started"); started != manifest->front().end()) {
        run.started = started->second;
    }
    const auto version = manifest->front().find("journal");
    if (std::wcstol(version->second.c_str(), nullptr, 10) >= kManifestVersion) run.options.emplace();
    for (const JsonFields& line : *manifest) {
        if (line.contains("undone")) run.undone = true;
        const auto option = line.find("option");
        if (option == line.end() || !run.options) continue;
        const int number = static_cast<int>(std::wcstol(option->second.c_str(), nullptr, 10));
        if (std::find(run.options->begin(), run.options->end(), number) == run.options->end()) run.options->push_back(number);
    }
    if (run.options) std::sort(run.options->begin(), run.options->end());
    for (const JournaledChange& change : PairChanges(*manifest)) run.reversibleChanges += UndoCanPutBack(change) ? 1 : 0;
    return run;
}

std::optional<JournaledRun> LastRun(const std::wstring& root) {
    const std::vector<std::wstring> folders = RunFolders(root);
    if (folders.empty()) return std::nullopt;
    return ReadRunSummary(folders.back());
}

void PruneRuns(const std::wstring& root, int keep) {
    const std::vector<std::wstring> folders = RunFolders(root);
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < folders.size(); ++i) {
        std::error_code ignored;
        std::filesystem::remove_all(folders[i], ignored);
    }
}

}  // namespace tarvo::journal
