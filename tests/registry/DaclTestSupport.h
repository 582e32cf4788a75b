#pragma once
// Reading and writing access lists in tests: descriptors from SDDL text, entries as short texts
// "<A|D|type>;<flags hex>;<mask hex>;<SID>" so whole lists compare in one expectation.
#include <windows.h>

#include <string>
#include <vector>

#include "host/UniqueHandle.h"
#include "support/KeyLock.h"

namespace tarvo::testing {

using Strings = std::vector<std::wstring>;

// The entry the unlock before a deletion writes: Everyone with full key access, flags 0x13.
inline const std::wstring kEveryoneFull = L"A;0x13;0xf003f;S-1-1-0";

// A self-relative descriptor parsed from SDDL, e.g. L"D:P(A;;0x1;;;WD)".
host::UniqueLocalMemory DescriptorFromSddl(const std::wstring& sddl);
// A SID from its S-1-... text.
host::UniqueLocalMemory SidFromText(const std::wstring& sidText);

Strings DaclEntries(PSECURITY_DESCRIPTOR descriptor);
SECURITY_DESCRIPTOR_CONTROL DaclControl(PSECURITY_DESCRIPTOR descriptor);

// The entries of a key's DACL (read with KeyDacl); none when it cannot be read.
Strings KeyEntries(HKEY root, const std::wstring& path);
// Sets a key's DACL from SDDL with RegSetKeySecurity.
void SetKeyDacl(HKEY root, const std::wstring& path, const std::wstring& sddl);

}  // namespace tarvo::testing
