#pragma once
// The system's own description of a Windows error number, for messages a user or a log reads.
#include <windows.h>

#include <string>

namespace tarvo::host {

// "Access is denied." style text without the trailing line break; "error <n>" when the system has
// no text for the number.
std::wstring SystemErrorText(DWORD error);

}  // namespace tarvo::host
