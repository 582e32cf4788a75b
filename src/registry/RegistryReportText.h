#pragma once
// Texts that name a key and a platform error in the run's log.
#include <windows.h>

#include <string>

#include "registry/cRegistry.h"

namespace tarvo::registry {

// "HKEY_LOCAL_MACHINE\<path>"; a value that is no predefined root shows as its number.
std::wstring KeyDisplayPath(RegistryRoot root, const std::wstring& path);
// The system's text for a Win32 error code, on one line without its final period ("error <n>" when
// the system has none).
std::wstring ErrorText(LSTATUS status);

}  // namespace tarvo::registry
