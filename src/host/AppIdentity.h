#pragma once
// Who the running program is: the executable's file name without folder and extension. It names the
// source of raised errors and titles the program's message boxes ("Tarvo USB Repair" for the product).
#include <string>

namespace tarvo::host {

std::wstring ExecutableBaseName();
inline std::wstring ApplicationTitle() { return ExecutableBaseName(); }
// The folder that holds the executable, without a trailing backslash.
std::wstring ExecutableFolder();

}  // namespace tarvo::host
