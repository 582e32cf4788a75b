#include "DaclTestSupport.h"

#include <sddl.h>

#include <cstdio>
#include <stdexcept>

namespace tarvo::testing {

host::UniqueLocalMemory DescriptorFromSddl(const std::wstring& sddl) {
    host::UniqueLocalMemory descriptor;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              reinterpret_cast<PSECURITY_DESCRIPTOR*>(descriptor.Put()),
                                                              nullptr)) {
        throw std::runtime_error("bad SDDL in a test");
    }
    return descriptor;
}

host::UniqueLocalMemory SidFromText(const std::wstring& sidText) {
    host::UniqueLocalMemory sid;
    if (!ConvertStringSidToSidW(sidText.c_str(), reinterpret_cast<PSID*>(sid.Put()))) {
        throw std::runtime_error("bad SID text in a test");
    }
    return sid;
}

Strings DaclEntries(PSECURITY_DESCRIPTOR descriptor) {
    Strings entries;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL acl = nullptr;
    if (!GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted) || !present || !acl) return entries;
    for (DWORD index = 0; index < acl->AceCount; ++index) {
        void* entry = nullptr;
        if (!GetAce(acl, index, &entry)) break;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        host::UniqueLocalMemory sidText;
        ConvertSidToStringSidW(const_cast<DWORD*>(&allowed->SidStart), reinterpret_cast<LPWSTR*>(sidText.Put()));
        const wchar_t* type = header->AceType == ACCESS_ALLOWED_ACE_TYPE  ? L"A"
                              : header->AceType == ACCESS_DENIED_ACE_TYPE ? L"D"
                                                                          : L"?";
        wchar_t text[160] = {};
        swprintf(text, 160, L"%ls;0x%x;0x%lx;%ls", type, header->AceFlags, allowed->Mask,
                 sidText ? static_cast<const wchar_t*>(sidText.Get()) : L"");
        entries.emplace_back(text);
    }
    return entries;
}

SECURITY_DESCRIPTOR_CONTROL DaclControl(PSECURITY_DESCRIPTOR descriptor) {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    return control;
}

Strings KeyEntries(HKEY root, const std::wstring& path) {
    std::vector<BYTE> descriptor = KeyDacl(root, path);
    return descriptor.empty() ? Strings{} : DaclEntries(descriptor.data());
}

void SetKeyDacl(HKEY root, const std::wstring& path, const std::wstring& sddl) {
    registry::UniqueRegKey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, WRITE_DAC, key.Put()) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot open a key to set its DACL");
    }
    const host::UniqueLocalMemory descriptor = DescriptorFromSddl(sddl);
    if (RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor.Get()) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot set a key's DACL");
    }
}

}  // namespace tarvo::testing
