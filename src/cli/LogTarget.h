#pragma once
// The log file, tried before the run: a file that can be created (or is there to be replaced) in an
// existing folder, on a disk. The file is opened and closed again; the log itself is written at the
// end (system::WriteLogFile), whatever the outcome.
#include <string>

namespace tarvo::cli {

// "" when the log can be written to `path`, otherwise why not, to follow "<path>: ". A file that did
// not exist is left there, empty, until the log replaces it.
std::wstring TryLogTarget(const std::wstring& path);

}  // namespace tarvo::cli
