#pragma once
// The system and network repairs: the zero-length driver sweep, the program-files folder, autorun,
// and the reset and association commands.
#include <string_view>

#include "repairs/RepairStep.h"

namespace tarvo::repairs {

// True when `text` may become the program-files folder: it holds ":\" somewhere (so it is not empty,
// not a bare folder name and not a network path). The text is not checked for an existing folder.
bool IsProgramFilesFolderText(std::wstring_view text);

// Check15's row: HKLM ProgramFilesDir set to `folder` as typed, a string the registry object stores
// plain or expandable. The row refers to `folder`, which must outlive it.
RepairStep ProgramFilesFolderStep(std::wstring_view folder);

// Check13: every empty driver file of the system's drivers folder, then "Fixing Safe Mode...".
const RepairGroup& ZeroLengthDriverSweep();
// Check15: the folder of Text1 as the program-files folder.
const RepairGroup& ProgramFilesFolder();
// Check2: the IniFileMapping entry that stops Windows reading autorun files, autorun off for every
// drive type, then its line.
const RepairGroup& AutorunDisable();
// Check9, Check14, Check11: the system's own reset commands.
const RepairGroup& TcpIpReset();
const RepairGroup& CheckDiskScheduleReset();
const RepairGroup& WinsockReset();
// Check3: three assoc lines through cmd /c, then its line.
const RepairGroup& FileAssociations();

}  // namespace tarvo::repairs
