#pragma once
// The eighteen repair options as the command line names them: the check boxes' numbers and a short
// name for each, e.g. 2 "autorun", 15 "program-files".
#include <optional>
#include <span>
#include <string_view>

namespace tarvo::cli {

inline constexpr int kOptionCount = 18;

struct RepairOption {
    int number;              // CheckN
    std::wstring_view name;  // as typed on the command line (compared without regard to case)
};

// Options 1 to 18 in number order.
std::span<const RepairOption> RepairOptions();
// The name of option `number` (1..18); "" otherwise.
std::wstring_view OptionName(int number);
// The option a token names: "1".."18" or a name, case-insensitive. Nothing for anything else.
std::optional<int> OptionNumber(std::wstring_view token);

}  // namespace tarvo::cli
