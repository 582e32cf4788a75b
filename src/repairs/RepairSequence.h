#pragma once
// The repair run as a table: each entry an option (or kAlways) and its group, in the run's order.
#include <span>

#include "repairs/RepairStep.h"

namespace tarvo::repairs {

// From the zero-length driver sweep (Check13) to the file associations (Check3). The window's run
// adds its opening and closing around it.
std::span<const RunEntry> RepairSequence();

}  // namespace tarvo::repairs
