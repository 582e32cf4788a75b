#pragma once
// What the run says about the changes of a group: how many were made, how many failed, and the first
// failure's reason and key or file, in the words of the failure line that replaces a group's line.
#include <windows.h>

#include <string>
#include <string_view>

#include "registry/cRegistry.h"

namespace tarvo::repairs {

struct GroupTally {
    int changes = 0;          // every change the group attempted
    int failed = 0;
    int alreadyAsWanted = 0;  // rows that found their value or key already as the group wants it
    bool cutShort = false;    // the run stopped inside the group
    std::wstring reason;      // of the first failure, e.g. "access denied"
    std::wstring target;      // the first key or file that could not be changed

    void Succeeded() { ++changes; }
    void Failed(const std::wstring& why, const std::wstring& what);
};

// "<text> failed: <k> of <n> changes (<reason>: <target>)".
std::wstring FailureLine(std::wstring_view text, const GroupTally& tally);

// A Windows error as a few lower-case words: "access denied", "not found", "in use"; other codes in
// the system's own words, without the closing full stop.
std::wstring ShortErrorText(DWORD error);

// "HKLM\<key>", "HKCU\<key>" as the log names a key.
std::wstring RegistryPathText(registry::RegistryRoot root, std::wstring_view key);

// True unless the key is certainly missing: a key that exists but cannot be opened counts as present.
// Opens the key itself, never what a registry link points to.
bool KeyPresent(registry::RegistryRoot root, std::wstring_view key);

// Why a change to `key` that needs `access` failed: the error of opening it (or, when it is missing,
// of creating a key under its deepest existing ancestor); access denied when both open.
DWORD WhyKeyCannotChange(registry::RegistryRoot root, std::wstring_view key, REGSAM access);

}  // namespace tarvo::repairs
