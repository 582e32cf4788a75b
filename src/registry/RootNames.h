#pragma once
// The short names the log and the journal give the predefined roots: HKLM, HKCU, HKCR, HKU, HKCC.
#include <optional>
#include <string>
#include <string_view>

#include "registry/cRegistry.h"

namespace tarvo::registry {

// "HKLM" for LocalMachine...; another value as "(root <number>)".
std::wstring RootShortName(RegistryRoot root);
// The root a short name stands for; nothing for any other text.
std::optional<RegistryRoot> RootFromShortName(std::wstring_view name);

}  // namespace tarvo::registry
