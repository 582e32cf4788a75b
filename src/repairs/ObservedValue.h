#pragma once
// A registry value as the repairs' checks read it, without changing anything: absent, unreadable,
// a number, a text or other data, with the type and bytes it holds. Its key is opened for query only,
// as itself: a registry link is not followed (a fix refuses to write through one).
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "registry/RegistryKeyIo.h"
#include "registry/cRegistry.h"

namespace tarvo::repairs {

struct ObservedValue {
    enum class State { Missing, Unreadable, Number, Text, Other } state = State::Missing;
    std::int64_t number = 0;  // REG_DWORD (signed 32-bit) or REG_QWORD
    std::wstring text;        // REG_SZ, REG_EXPAND_SZ without the terminating NUL
    DWORD error = ERROR_SUCCESS;
    registry::RawValue raw;   // what is stored, when it could be read

    bool Present() const { return state != State::Missing && state != State::Unreadable; }
    bool IsNumber(std::int64_t n) const { return state == State::Number && number == n; }
};

ObservedValue ObserveValue(registry::RegistryRoot root, std::wstring_view key, std::wstring_view value);

// "absent", "1", "\"Explorer.exe\"", "could not be read (Access is denied.)", "data of another type".
std::wstring DescribeValue(const ObservedValue& value);

// "HKLM\<key>\<value>", the unnamed value shown as "(default)".
std::wstring ValuePathText(registry::RegistryRoot root, std::wstring_view key, std::wstring_view value);

}  // namespace tarvo::repairs
