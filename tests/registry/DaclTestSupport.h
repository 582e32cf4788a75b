#pragma once
// Reading and writing access lists in tests: descriptors from SDDL text, entries as short texts
// "<A|D|type>;<flags hex>;<mask hex>;<SID>" so whole lists compare in one expectation.
#include <windows.h>

#include <string>
#include <vector>

#include "host/UniqueHandle.h"

namespace tarvo::testing {

// A self-relative descriptor parsed from SDDL, e.g. L"D:P(A;;0x1;;;WD)".
host::UniqueLocalMemory DescriptorFromSddl(const std::wstring& sddl);
// A SID from its S-1-... text.
host::UniqueLocalMemory SidFromText(const std::wstring& sidText);

std::vector<std::wstring> DaclEntries(PSECURITY_DESCRIPTOR descriptor);
SECURITY_DESCRIPTOR_CONTROL DaclControl(PSECURITY_DESCRIPTOR descriptor);

// A key's DACL as read with RegGetKeySecurity; empty when it cannot be read.
std::vector<BYTE> KeyDescriptor(HKEY root, const std::wstring& path);
// Sets a key's DACL from SDDL with RegSetKeySecurity.
void SetKeyDacl(HKEY root, const std::wstring& path, const std::wstring& sddl);

}  // namespace tarvo::testing
