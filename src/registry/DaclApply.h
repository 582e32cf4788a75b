#pragma once
// Rewrites the DACL of an open registry key or file handle through BuildDacl: read the object's
// descriptor, build the new one, write it back. Every buffer is released on every path.
#include <windows.h>

#include "host/Variant.h"
#include "registry/DaclBuilder.h"

namespace tarvo::registry {

// The key must be open with READ_CONTROL and WRITE_DAC. True when the new DACL was written. With
// `known` (the key's descriptor as just read, not empty), the new DACL is built from it and the key
// needs WRITE_DAC only.
bool ApplyKeyDacl(HKEY key, AccountAce& ace, const host::ByteArray* known = nullptr);
// The same for a file or folder handle opened with READ_CONTROL and WRITE_DAC.
bool ApplyHandleDacl(HANDLE handle, AccountAce& ace);

}  // namespace tarvo::registry
