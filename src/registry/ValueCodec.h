#pragma once
// The conversions between registry data and the Variants that cRegistry's Value reads and writes.
// Text is UTF-16 with one terminating NUL, so it reads back through the A functions with the ANSI
// byte counts (a REG_SZ "abc" is 4 ANSI bytes).
#include <windows.h>

#include <cstdint>
#include <string>

#include "host/Variant.h"

namespace tarvo::registry {

// A read: a text for REG_SZ / REG_EXPAND_SZ / REG_MULTI_SZ (environment references of REG_EXPAND_SZ
// expanded), a 32-bit integer for REG_DWORD / REG_DWORD_BIG_ENDIAN, the bytes for every other type.
host::Variant DecodeValue(DWORD type, const host::ByteArray& data);

// The text of string data: the whole UTF-16 units within all bytes but the last, which normally
// belongs to the terminating NUL (a multi-string keeps a NUL after each item but the last).
std::wstring StoredText(const host::ByteArray& data);
// The little-endian integer of the first (at most) 4 bytes, missing bytes taken as zero.
std::int32_t StoredDword(const host::ByteArray& data);
std::int32_t SwapLongBytes(std::int32_t value);
// The text with %NAME% references replaced by the environment's values.
std::wstring ExpandEnvironmentText(const std::wstring& text);

// True when a text written as a string must be stored as REG_EXPAND_SZ: another "%" stands two or
// more places after the first one.
bool IsExpandableText(const std::wstring& text);

// What a write of `value` with a given ValueType stores.
struct EncodedValue {
    enum class Outcome {
        Write,     // store `type` and `data`
        Skip,      // a DWORD type with a value that is no integer: nothing is written, no error
        NotBytes,  // REG_BINARY with a value that is no byte array
        Refused,   // a type that cannot be written, or a multi-string from a value that is no list
    };
    Outcome outcome = Outcome::Refused;
    DWORD type = REG_NONE;
    host::ByteArray data;
};
EncodedValue EncodeValue(std::uint32_t valueType, const host::Variant& value);

}  // namespace tarvo::registry
