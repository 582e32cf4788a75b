#pragma once
// The system repairs that are registry tables: the program-files folder and autorun.
#include <span>
#include <string>
#include <string_view>

#include "repairs/RegistryAction.h"

namespace tarvo::repairs {

// True when `text` may become the program-files folder: it holds ":\" somewhere (so it is not empty,
// not a bare folder name and not a network path). The text is not checked for an existing folder.
bool IsProgramFilesFolderText(std::wstring_view text);

// Check15: HKLM ProgramFilesDir set to `folder` as typed, a string the registry object stores plain
// or expandable. The row refers to `folder`, which must outlive it.
RegistryAction ProgramFilesFolderAction(std::wstring_view folder);

// Check2: the IniFileMapping entry that stops Windows reading autorun files, autorun off for every
// drive type, then its log line.
std::span<const RegistryAction> AutorunDisable();

}  // namespace tarvo::repairs
