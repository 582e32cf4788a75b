#include "system/LogFile.h"

#include "host/TextCodec.h"
#include "host/UniqueHandle.h"

namespace tarvo::system {

std::wstring LogClipboardText(std::span<const std::wstring> lines) {
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += L"\r\n";
        text += lines[i];
    }
    return text;
}

std::string LogFileBytes(std::span<const std::wstring> lines) {
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::wstring& line : lines) {
        bytes += host::ToUtf8(line);
        bytes += "\r\n";
    }
    return bytes;
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        // "C:name" is relative to drive C's current folder.
        return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : std::wstring();
    }
    // Keep the separator of a root ("C:\", "\"), where the folder without it would mean something else.
    if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

bool FolderOfPathExists(const std::wstring& path) {
    const std::wstring folder = FolderOf(path);
    if (folder.empty()) return true;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

DWORD WriteLogFile(const std::wstring& path, std::span<const std::wstring> lines) {
    if (path.empty()) return ERROR_INVALID_NAME;
    if (!FolderOfPathExists(path)) return ERROR_PATH_NOT_FOUND;
    const std::string bytes = LogFileBytes(lines);
    if (bytes.size() > MAXDWORD) return ERROR_FILE_TOO_LARGE;
    std::wstring folder = FolderOf(path);
    if (folder.empty()) folder = L".";
    wchar_t temporary[MAX_PATH + 1] = {};
    if (!GetTempFileNameW(folder.c_str(), L"log", 0, temporary)) return GetLastError();
    DWORD error = ERROR_SUCCESS;
    {
        host::UniqueFileHandle file(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file) {
            error = GetLastError();
        } else if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                   written != bytes.size() || !FlushFileBuffers(file.Get())) {
            error = GetLastError();
            if (error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
        }
    }
    if (error == ERROR_SUCCESS && !MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error != ERROR_SUCCESS) DeleteFileW(temporary);
    return error;
}

}  // namespace tarvo::system
