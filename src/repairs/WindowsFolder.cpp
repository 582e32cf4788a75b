#include "repairs/WindowsFolder.h"

#include <stdexcept>

namespace tarvo::repairs {

bool IsFullPath(const std::wstring& path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
    const bool share = path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\';
    return drive || share;
}

const std::wstring& RequireFullPath(const std::wstring& folder) {
    if (!IsFullPath(folder)) throw std::invalid_argument("the Windows folder is not a full path");
    return folder;
}

}  // namespace tarvo::repairs
