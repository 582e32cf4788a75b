#pragma once
// One row of a repair table: where in the registry, what to do, with which type and datum, and
// whether a progress step follows. Repair groups are arrays of these, written to read like the
// tables that define them.
#include <windows.h>

#include <cstdint>
#include <string_view>

#include "registry/cRegistry.h"

namespace tarvo::repairs {

using registry::RegistryRoot;

constexpr RegistryRoot kHkcu = RegistryRoot::CurrentUser;
constexpr RegistryRoot kHklm = RegistryRoot::LocalMachine;

enum class Operation {
    Set,                     // Value (Let) with the row's type and datum; creates a missing key path
    CreateKey,               // CreateKey on the row's key
    DeleteValueUnlessEmpty,  // read the value; delete it unless missing or an empty string
    SelectRoot,              // only sets ClassKey, as a group does when it hands the root back
    LogLine,                 // appends the row's text to the log
};

enum class Then { Nothing, ProgressStep };

struct RegistryAction {
    Operation operation = Operation::Set;
    RegistryRoot root = kHklm;
    std::wstring_view key;
    std::wstring_view value;
    registry::RegistryValueType type = REG_NONE;
    std::int32_t number = 0;   // datum of a REG_DWORD set
    std::wstring_view text;    // datum of a REG_SZ set, or the log line
    Then then = Then::Nothing;
};

constexpr RegistryAction SetNumber(RegistryRoot root, std::wstring_view key, std::wstring_view value,
                                   std::int32_t datum, Then then = Then::Nothing) {
    return {Operation::Set, root, key, value, REG_DWORD, datum, {}, then};
}

constexpr RegistryAction SetString(RegistryRoot root, std::wstring_view key, std::wstring_view value,
                                   std::wstring_view datum, Then then = Then::Nothing) {
    return {Operation::Set, root, key, value, REG_SZ, 0, datum, then};
}

constexpr RegistryAction CreateKey(RegistryRoot root, std::wstring_view key) {
    return {Operation::CreateKey, root, key, {}, REG_NONE, 0, {}, Then::Nothing};
}

constexpr RegistryAction DeleteValueUnlessEmpty(RegistryRoot root, std::wstring_view key, std::wstring_view value) {
    return {Operation::DeleteValueUnlessEmpty, root, key, value, REG_NONE, 0, {}, Then::Nothing};
}

constexpr RegistryAction SelectRoot(RegistryRoot root) {
    return {Operation::SelectRoot, root, {}, {}, REG_NONE, 0, {}, Then::Nothing};
}

constexpr RegistryAction LogLine(std::wstring_view text) {
    return {Operation::LogLine, kHklm, {}, {}, REG_NONE, 0, text, Then::Nothing};
}

// A progress step after the last row of a group.
constexpr RegistryAction WithProgressStep(RegistryAction action) {
    action.then = Then::ProgressStep;
    return action;
}

}  // namespace tarvo::repairs
