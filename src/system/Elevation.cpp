#include "system/Elevation.h"

#include <windows.h>

#include "host/UniqueHandle.h"

namespace tarvo::system {

bool IsProcessElevated() {
    host::UniqueKernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) return true;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size)) return true;
    return elevation.TokenIsElevated != 0;
}

}  // namespace tarvo::system
