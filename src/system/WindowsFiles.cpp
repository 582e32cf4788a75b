#include "system/WindowsFiles.h"

#include <windows.h>
#include <shlwapi.h>

#include <system_error>

#include "host/SystemFunction.h"
#include "host/UniqueHandle.h"

namespace tarvo::system {

namespace {

[[noreturn]] void ThrowLastError(const char* what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// Calls `visit` with each entry of a FindFirstFile walk over `pattern`; no match is an empty walk.
template <typename Visit>
bool ForEachEntry(const std::wstring& pattern, Visit visit) {
    WIN32_FIND_DATAW entry{};
    host::UniqueFindHandle find(FindFirstFileW(pattern.c_str(), &entry));
    if (!find) return false;
    do {
        visit(entry);
    } while (FindNextFileW(find.Get(), &entry));
    return true;
}

std::wstring FileNamePart(const std::wstring& pattern) {
    const auto slash = pattern.find_last_of(L"\\/");
    return slash == std::wstring::npos ? pattern : pattern.substr(slash + 1);
}

}  // namespace

std::wstring GetWindowsFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        const UINT length = GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
        if (length == 0) return {};
        if (length < folder.size()) {
            folder.resize(length);
            break;
        }
        folder.resize(length);  // too small: length is the size needed, terminator included
    }
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();  // "C:\" keeps its backslash
    return folder;
}

std::vector<std::wstring> ListFiles(const std::wstring& pattern) {
    constexpr DWORD kNotListed = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const std::wstring namePattern = FileNamePart(pattern);
    static const host::SystemFunction<decltype(&PathMatchSpecW)> matches(L"shlwapi.dll", "PathMatchSpecW");
    std::vector<std::wstring> names;
    ForEachEntry(pattern, [&](const WIN32_FIND_DATAW& entry) {
        if (entry.dwFileAttributes & kNotListed) return;
        // The platform also matches short 8.3 names ("driver.sysold" is "DRIVER~1.SYS"): list only long
        // names that really match, so a caller never acts on a file the pattern does not name.
        if (!matches || !matches(entry.cFileName, namePattern.c_str())) return;
        names.emplace_back(entry.cFileName);
    });
    return names;
}

std::vector<std::wstring> OemInfFiles(const std::wstring& windowsFolder) {
    const std::wstring folder = windowsFolder + L"\\inf";
    std::vector<std::wstring> paths;
    const bool found = ForEachEntry(folder + L"\\*", [&](const WIN32_FIND_DATAW& entry) {
        // "\oem" is looked for where it can only mean the file's own name (case-sensitive): a Windows
        // folder whose path happens to contain "\oem" must not make every file of inf match.
        const std::wstring name = entry.cFileName;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name.rfind(L"oem", 0) == 0) {
            paths.push_back(folder + L"\\" + name);
        }
    });
    if (!found) ThrowLastError("cannot walk the inf folder");
    return paths;
}

}  // namespace tarvo::system
