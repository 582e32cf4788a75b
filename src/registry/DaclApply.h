#pragma once
// Rewrites the DACL of an open registry key or file handle through BuildDacl: read the object's
// descriptor, build the new one, write it back. Every buffer is released on every path.
#include <windows.h>

#include "registry/DaclBuilder.h"

namespace tarvo::registry {

// The key must be open with READ_CONTROL and WRITE_DAC. True when the new DACL was written.
bool ApplyKeyDacl(HKEY key, AccountAce& ace);
// The same for a file or folder handle opened with READ_CONTROL and WRITE_DAC.
bool ApplyHandleDacl(HANDLE handle, AccountAce& ace);

}  // namespace tarvo::registry
