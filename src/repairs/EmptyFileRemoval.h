#pragma once
// Removal of a file that has been truncated to nothing, reporting truthfully what happened.
#include <string>

namespace tarvo::repairs {

enum class EmptyFileOutcome {
    Kept,        // not empty, not a file, or its size cannot be read: left alone
    Deleted,     // it was empty and its name is gone
    NotDeleted,  // it was empty but the platform refused to delete it (read-only, locked, no rights)
};

// Deletes the file at `path` when it holds 0 bytes. The size is checked again through the handle that
// deletes, so a file that gains content in between is kept.
EmptyFileOutcome DeleteIfEmpty(const std::wstring& path);

}  // namespace tarvo::repairs
