#pragma once
// Reads the registry straight through the W functions, independent of cRegistry, so tests can check
// what a repair left behind: whether a value exists, its type and its data.
#include <windows.h>

#include <optional>
#include <string>

namespace tarvo::testing {

struct RawValue {
    DWORD type = REG_NONE;
    std::wstring text;   // REG_SZ / REG_EXPAND_SZ data without its terminating NUL
    DWORD number = 0;    // REG_DWORD data
};

// The value under root\key, or nothing when the key or value is missing or unreadable.
std::optional<RawValue> ReadRawValue(HKEY root, const std::wstring& key, const std::wstring& name);

// The datum of a REG_DWORD value; nothing when missing or of another type.
std::optional<DWORD> ReadDword(HKEY root, const std::wstring& key, const std::wstring& name);

// The datum of a REG_SZ value; nothing when missing or of another type.
std::optional<std::wstring> ReadString(HKEY root, const std::wstring& key, const std::wstring& name);

bool RawKeyExists(HKEY root, const std::wstring& key);

// Writes seed data for a test, creating the key as needed; throws std::runtime_error when the registry refuses.
void WriteKey(HKEY root, const std::wstring& key);
void WriteValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const void* data, DWORD size);
void WriteDword(HKEY root, const std::wstring& key, const std::wstring& name, DWORD datum);
void WriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& datum);

}  // namespace tarvo::testing
