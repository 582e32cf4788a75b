#pragma once
// What a scan compares, option by option: the registry values whose state tells that an option needs
// repair, written as tables beside the repair tables they mirror.
#include <cstdint>
#include <span>
#include <string_view>

#include "repairs/RepairStep.h"

namespace tarvo::repairs {

enum class Check {
    PolicyOff,        // needs repair when the value is set to anything but 0 (missing is fine)
    NumberIs,         // needs repair unless the value is the number `number` (missing differs)
    NumberIsWhenSet,  // needs repair when the value exists and is not the number `number`
    TextIs,           // needs repair unless the value is the text `text`, any case (missing differs)
};

struct ScanCheck {
    int option;  // CheckN
    Check check;
    RegistryRoot root;
    std::wstring_view key;
    std::wstring_view value;  // "" is the key's unnamed value
    std::int32_t number = 0;
    std::wstring_view text;
};

// Every registry check of every option, grouped by option in number order.
std::span<const ScanCheck> ScanChecks();

}  // namespace tarvo::repairs
