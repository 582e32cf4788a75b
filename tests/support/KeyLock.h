#pragma once
// A key locked for a test: its DACL replaced by one that denies an account every access.
#include <windows.h>

#include <string>
#include <vector>

#include "registry/RegistryKeyIo.h"

namespace tarvo::testing {

// Denies Everyone (or the account of `deniedSid`, in S-1-... form) every access to a key until
// destroyed, then puts its access list back. Granting Everyone cannot lift a lock on another account.
inline const wchar_t* const kEveryoneSid = L"S-1-1-0";
inline const wchar_t* const kAdministratorsSid = L"S-1-5-32-544";
class KeyLock {
public:
    KeyLock(HKEY root, const std::wstring& path, const wchar_t* deniedSid = kEveryoneSid);
    ~KeyLock();
    KeyLock(const KeyLock&) = delete;
    KeyLock& operator=(const KeyLock&) = delete;

private:
    registry::UniqueRegKey key_;
    std::vector<BYTE> original_;
};

// The DACL of a key as its descriptor's bytes (read with READ_CONTROL, which an owner always has);
// empty when it cannot be read.
std::vector<BYTE> KeyDacl(HKEY root, const std::wstring& path);

}  // namespace tarvo::testing
