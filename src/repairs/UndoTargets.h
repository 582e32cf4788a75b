#pragma once
// What a run of these repair tables can change, for the journal's record checks: read from the same
// steps the executor runs, so undo can never reach further than a fix.
#include <span>
#include <string>

#include "journal/UndoScope.h"
#include "repairs/RepairStep.h"

namespace tarvo::repairs {

// Every target of every group of `run`; files are placed below `windowsFolder`.
journal::UndoScope UndoTargets(std::span<const RunEntry> run, const std::wstring& windowsFolder);

}  // namespace tarvo::repairs
