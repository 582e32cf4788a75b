#include "system/PathRules.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace tarvo::system {

namespace {

constexpr std::size_t kMaxFolderLength = 248;  // CreateDirectory's limit for a path without the long-path prefix
constexpr std::size_t kShownLength = 80;

bool SameText(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// CON, PRN, AUX, NUL, CLOCK$, CONIN$, CONOUT$, COM0-9 and LPT0-9 (the superscript digits too), with
// any extension and blanks before it: Windows opens the device whatever folder the name stands in.
bool IsDeviceName(std::wstring_view name) {
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
    for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CLOCK$", L"CONIN$", L"CONOUT$"}) {
        if (SameText(base, device)) return true;
    }
    if (base.size() != 4 || !(SameText(base.substr(0, 3), L"COM") || SameText(base.substr(0, 3), L"LPT"))) return false;
    const wchar_t digit = base[3];
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

std::vector<std::wstring_view> Names(std::wstring_view path, std::wstring_view separators) {
    std::vector<std::wstring_view> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of(separators, start), path.size());
        names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// What is wrong with the characters of a path, or "".
std::wstring CharacterProblem(std::wstring_view path) {
    if (path.find(L'"') != std::wstring_view::npos) {
        return L"holds a quote (\"); in cmd a backslash just before a closing quote passes the quote on: leave "
               L"that backslash out";
    }
    if (std::any_of(path.begin(), path.end(), [](wchar_t c) { return c < 0x20; })) return L"holds a control character";
    if (path.find_first_of(L"*?") != std::wstring_view::npos) return L"holds a wildcard (* or ?)";
    if (path.find_first_of(L"<>|") != std::wstring_view::npos) return L"holds a character a path cannot hold (<, > or |)";
    return {};
}

bool HasDrive(std::wstring_view path) {
    return path.size() >= 2 && path[1] == L':' && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

// What is wrong with one name of a path, or "".
std::wstring NameProblem(std::wstring_view name) {
    if (!name.empty() && (name.back() == L' ' || name.back() == L'.')) {
        return L"holds a name ending with a blank or a dot (\"" + Shown(name) + L"\"), which Windows would drop";
    }
    if (IsDeviceName(name)) return L"holds a device name (" + Shown(name) + L")";
    return {};
}

std::wstring DriveProblem(UINT type) {
    switch (type) {
    case DRIVE_FIXED: return {};
    case DRIVE_REMOVABLE: return L"is on a removable drive";
    case DRIVE_REMOTE: return L"is on a network drive";
    case DRIVE_CDROM: return L"is on a CD or DVD drive";
    case DRIVE_RAMDISK: return L"is on a RAM disk";
    default: return L"is on a drive this computer does not have";
    }
}

}  // namespace

std::wstring Shown(std::wstring_view value) {
    if (value.size() <= kShownLength) return std::wstring(value);
    return std::wstring(value.substr(0, kShownLength / 2)) + L"..." + std::wstring(value.substr(value.size() - 8)) + L" (" +
           std::to_wstring(value.size()) + L" characters)";
}

CheckedPath CheckProgramFilesFolder(std::wstring_view folder, const DriveTypeQuery& driveType) {
    const auto bad = [](std::wstring why) { return CheckedPath{{}, std::move(why)}; };
    if (std::wstring problem = CharacterProblem(folder); !problem.empty()) return bad(std::move(problem));
    if (folder.find(L'/') != std::wstring_view::npos) return bad(L"holds a forward slash; write D:\\Programs");
    if (!HasDrive(folder) || folder.size() < 3 || folder[2] != L'\\') {
        return bad(L"is not a full path on a drive of this computer, such as D:\\Programs");
    }
    if (folder.find(L':', 2) != std::wstring_view::npos) return bad(L"names a stream (a colon after the drive)");
    std::wstring_view below = folder.substr(3);
    if (!below.empty() && below.back() == L'\\') below.remove_suffix(1);
    if (below.empty()) return bad(L"names a whole drive, not a folder");
    for (std::wstring_view name : Names(below, L"\\")) {
        if (name.empty()) return bad(L"holds two backslashes in a row");
        if (std::wstring problem = NameProblem(name); !problem.empty()) return bad(std::move(problem));
    }
    const std::wstring path = std::wstring(folder.substr(0, 3)) + std::wstring(below);
    if (path.size() > kMaxFolderLength) return bad(L"is longer than 248 characters");
    if (std::wstring problem = DriveProblem(driveType(path.substr(0, 3))); !problem.empty()) return bad(std::move(problem));
    return {path, {}};
}

std::wstring LogPathProblem(std::wstring_view path) {
    if (path.size() >= MAX_PATH) return L"is longer than 259 characters";
    if (std::wstring problem = CharacterProblem(path); !problem.empty()) return problem;
    if (path.starts_with(L"\\\\.\\") || path.starts_with(L"\\\\?\\") || path.starts_with(L"//./") || path.starts_with(L"//?/")) {
        return L"is a device or verbatim path; name a file such as C:\\Logs\\tarvo-repair.log";
    }
    if (path.find(L':', HasDrive(path) ? 2 : 0) != std::wstring_view::npos) return L"names a stream (a colon after the drive)";
    if (path.back() == L'\\' || path.back() == L'/') return L"names a folder; name a file in it";
    for (std::wstring_view name : Names(path.substr(HasDrive(path) ? 2 : 0), L"\\/")) {
        if (name == L"." || name == L"..") continue;
        if (std::wstring problem = NameProblem(name); !problem.empty()) return problem;
    }
    return {};
}

}  // namespace tarvo::system
