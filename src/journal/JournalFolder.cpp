#include "journal/JournalFolder.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string_view>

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

namespace {

ULONGLONG Now() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

struct RunName {
    std::wstring name;
    int order;
};

// The folders of `root` named as the journal names runs; links are not runs.
std::vector<RunName> RunNames(const std::wstring& root) {
    std::vector<RunName> names;
    WIN32_FIND_DATAW entry{};
    const host::UniqueFindHandle find(
        FindFirstFileExW((root + L"\\*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0));
    if (!find) return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (const std::optional<int> order = RunNameOrder(entry.cFileName)) names.push_back({entry.cFileName, *order});
    } while (FindNextFileW(find.Get(), &entry));
    return names;
}

void Summarise(const ManifestReading& manifest, JournaledRun& run) {
    run.refusal = manifest.refusal;
    run.started = manifest.started;
    run.startedAt = manifest.startedAt;
    run.options = manifest.options;
    run.undone = manifest.undone;
    run.cutShort = manifest.cutShort;
    run.ended = manifest.ended;
    run.version = manifest.version;
    run.cancelled = manifest.cancelled;
    for (const JournaledChange& change : manifest.changes) {
        ++run.changes;
        run.reversibleChanges += UndoCanPutBack(change) ? 1 : 0;
        if (change.outcome && FieldText(*change.outcome, "outcome") == L"failed") ++run.failed;
        if (FieldText(change.record, "kind") == L"command") ++run.commands;
        if (!change.outcome && FieldText(change.record, "kind") != L"unlock") run.outcomeMissing = true;
    }
    if (run.refusal.empty() && run.startedAt > Now() + kFutureToleranceMinutes * 60 * 10'000'000ULL) {
        run.distrust = L"it claims to start in the future (" + run.started + L")";
    }
}

// The instant a run folder's name gives, for ordering the runs whose manifest was not read.
ULONGLONG NameTime(const std::wstring& id) {
    const std::optional<SYSTEMTIME> time = ParseUtcText(id.substr(0, 4) + L"-" + id.substr(4, 2) + L"-" + id.substr(6, 2) + L" " +
                                                        id.substr(9, 2) + L":" + id.substr(11, 2) + L":" + id.substr(13, 2) + L" UTC");
    FILETIME file{};
    if (!time || !SystemTimeToFileTime(&*time, &file)) return 0;
    return (static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

// Oldest first by recorded start (or, unread, the folder name's); runs of one second by their "-n".
void SortByStart(std::vector<JournaledRun>& runs) {
    for (JournaledRun& run : runs) {
        if (run.startedAt == 0) run.startedAt = NameTime(run.id);
    }
    std::stable_sort(runs.begin(), runs.end(), [](const JournaledRun& a, const JournaledRun& b) {
        if (a.startedAt != b.startedAt) return a.startedAt < b.startedAt;
        return RunNameOrder(a.id).value_or(0) < RunNameOrder(b.id).value_or(0);
    });
}

// The name a handle's file really has, without the "\\?\\" in front; "" when it cannot be told.
std::wstring FinalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
            return path.starts_with(L"\\\\?\\") ? path.substr(4) : path;
        }
        path.resize(length);
    }
    return {};
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

host::UniqueFileHandle OpenPlainEntry(const std::wstring& folder, const std::wstring& name, DWORD access) {
    const host::UniqueFileHandle parent(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // A reader shares with the journal that may still be writing the file.
    const DWORD share = FILE_SHARE_READ | (access == GENERIC_READ ? FILE_SHARE_WRITE : 0);
    host::UniqueFileHandle file(CreateFileW((folder + L"\\" + name).c_str(), access | FILE_READ_ATTRIBUTES, share, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FILE_ATTRIBUTE_TAG_INFO tag{};
    // Windows shows a link by its reparse tag; Wine opens what a link points to, which its final
    // name gives away. Either way the file must be the plain file of that name in that folder.
    if (!parent || !file || !GetFileInformationByHandleEx(file.Get(), FileAttributeTagInfo, &tag, sizeof tag) ||
        (tag.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) ||
        !SamePath(FinalPath(file.Get()), FinalPath(parent.Get()) + L"\\" + name)) {
        return {};
    }
    return file;
}

std::optional<host::ByteArray> ReadRunFile(const std::wstring& folder, const std::wstring& name) {
    const host::UniqueFileHandle file = OpenPlainEntry(folder, name, GENERIC_READ);
    BY_HANDLE_FILE_INFORMATION information{};
    // A second name of a file elsewhere would make the journal read what it did not write.
    if (!file || !GetFileInformationByHandle(file.Get(), &information) || information.nNumberOfLinks != 1 ||
        information.nFileSizeHigh != 0 || information.nFileSizeLow > 0x7FFFFFFF) {
        return std::nullopt;
    }
    host::ByteArray bytes(information.nFileSizeLow);
    DWORD got = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got != bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

ManifestReading ReadCheckedManifest(const std::wstring& folder, const UndoScope* scope) {
    const std::wstring id = folder.substr(folder.rfind(L'\\') + 1);
    const std::optional<host::ByteArray> bytes = ReadRunFile(folder, kManifestName);
    if (!bytes) {
        ManifestReading unreadable;
        unreadable.refusal = L"the manifest cannot be read as a plain file";
        return unreadable;
    }
    return CheckManifest(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), id, scope);
}

JournaledRun ReadRun(const std::wstring& folder, const UndoScope* scope, const FolderTrust& trust) {
    JournaledRun run;
    run.folder = folder;
    run.id = folder.substr(folder.rfind(L'\\') + 1);
    run.distrust = trust.Distrust(folder);
    if (!run.distrust.empty()) return run;
    Summarise(ReadCheckedManifest(folder, scope), run);
    return run;
}

std::wstring RootDistrust(const std::wstring& root, const FolderTrust& trust) {
    if (root.empty()) return L"there is no journal folder";
    if (GetFileAttributesW(root.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    return trust.Distrust(root);
}

std::vector<JournaledRun> ListRuns(const std::wstring& root, const UndoScope* scope, const FolderTrust& trust) {
    std::vector<JournaledRun> runs;
    if (root.empty() || !RootDistrust(root, trust).empty()) return runs;
    for (const RunName& name : RunNames(root)) runs.push_back(ReadRun(root + L"\\" + name.name, scope, trust));
    SortByStart(runs);
    return runs;
}

std::optional<JournaledRun> LastRun(const std::wstring& root, const UndoScope* scope, const FolderTrust& trust) {
    std::vector<JournaledRun> runs = ListRuns(root, scope, trust);
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->Usable()) return std::move(*run);
    }
    return std::nullopt;
}

std::optional<JournaledRun> FindRun(const std::wstring& root, const std::wstring& id, const UndoScope* scope,
                                    const FolderTrust& trust) {
    if (root.empty() || !RunNameOrder(id) || !RootDistrust(root, trust).empty()) return std::nullopt;
    const DWORD attributes = GetFileAttributesW((root + L"\\" + id).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    return ReadRun(root + L"\\" + id, scope, trust);
}

std::wstring PrepareRoot(const std::wstring& root, std::wstring& setAside, const FolderTrust& trust) {
    setAside.clear();
    if (root.size() < 4 || root[1] != L':' || root[2] != L'\\') return L"the journal folder is not a full path: " + root;
    // The folders on the way that do not exist yet are the program's own: made protected.
    for (std::size_t end = root.find(L'\\', 3); end != std::wstring::npos; end = root.find(L'\\', end + 1)) {
        const std::wstring part = root.substr(0, end);
        if (GetFileAttributesW(part.c_str()) == INVALID_FILE_ATTRIBUTES && !trust.MakeProtected(part) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            return JournalErrorWords(GetLastError()) + L": " + part;
        }
    }
    if (GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::wstring distrust = trust.Distrust(root);
        if (distrust.empty()) return {};
        // Never deleted: what it holds may matter to whoever looks into how it got there.
        SYSTEMTIME now{};
        GetSystemTime(&now);
        const std::wstring aside = root + L".untrusted-" + RunId(now);
        if (!MoveFileExW(root.c_str(), aside.c_str(), 0)) {
            return L"the journal folder is not trusted (" + distrust + L") and cannot be set aside: " + root;
        }
        setAside = aside;
    }
    if (!trust.MakeProtected(root)) return JournalErrorWords(GetLastError()) + L": " + root;
    return {};
}

bool RemoveFolderTree(const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // A run folder holds files only. Entries are never entered: a folder or a link to one is
        // removed by itself (a link as a link; a real folder with anything in it stays, and so does
        // the run). A file is deleted through the handle that proved it is the plain file named
        // here; anything else, a file link included, stays.
        WIN32_FIND_DATAW entry{};
        const host::UniqueFindHandle find(
            FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0));
        if (find) {
            do {
                const std::wstring_view name = entry.cFileName;
                if (name == L"." || name == L"..") continue;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveDirectoryW((folder + L"\\" + entry.cFileName).c_str());
                    continue;
                }
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
                    SetFileAttributesW((folder + L"\\" + entry.cFileName).c_str(), FILE_ATTRIBUTE_NORMAL);
                }
                if (const host::UniqueFileHandle file = OpenPlainEntry(folder, entry.cFileName, DELETE)) {
                    FILE_DISPOSITION_INFO disposition{TRUE};
                    SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof disposition);
                }
            } while (FindNextFileW(find.Get(), &entry));
        }
    }
    return RemoveDirectoryW(folder.c_str()) != FALSE;
}

void PruneRuns(const std::wstring& root, int keep, const std::wstring& current, const FolderTrust& trust) {
    std::vector<JournaledRun> runs = ListRuns(root, nullptr, trust);
    int kept = 0;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (!run->Usable() || run->folder == current) continue;  // never deleted, never counted
        if (run->reversibleChanges > 0 && kept < keep) {
            ++kept;
            continue;
        }
        RemoveFolderTree(run->folder);
    }
}

}  // namespace tarvo::journal
