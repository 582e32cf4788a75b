#include "repairs/EmptyFileRemoval.h"

#include <windows.h>

#include "host/UniqueHandle.h"

namespace tarvo::repairs {

namespace {

bool IsEmptyFile(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    return !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
}

bool NameIsGone(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

EmptyFileOutcome DeleteIfEmpty(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) || !IsEmptyFile(data)) {
        return EmptyFileOutcome::Kept;
    }
    {
        // A link is removed itself, never the file it points to.
        const host::UniqueFileHandle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file) return EmptyFileOutcome::NotDeleted;
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart != 0) return EmptyFileOutcome::Kept;
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        if (!SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof disposition)) {
            return EmptyFileOutcome::NotDeleted;
        }
    }  // closing the handle removes the file, unless another handle keeps it pending
    return NameIsGone(path) ? EmptyFileOutcome::Deleted : EmptyFileOutcome::NotDeleted;
}

}  // namespace tarvo::repairs
