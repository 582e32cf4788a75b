#include "support/KeyLock.h"

#include <sddl.h>

#include <stdexcept>

namespace tarvo::testing {

namespace {

// The DACL of an open key as its descriptor's bytes; empty when it cannot be read.
std::vector<BYTE> DaclOf(HKEY key) {
    DWORD size = 0;
    RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size);
    std::vector<BYTE> bytes(size);
    if (size == 0 || RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, bytes.data(), &size) != ERROR_SUCCESS) return {};
    return bytes;
}

}  // namespace

KeyLock::KeyLock(HKEY root, const std::wstring& path, const wchar_t* deniedSid) {
    if (RegOpenKeyExW(root, path.c_str(), 0, READ_CONTROL | WRITE_DAC, key_.Put()) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot open a key to lock it");
    }
    original_ = DaclOf(key_.Get());
    if (original_.empty()) throw std::runtime_error("cannot read a key's access list");
    host::UniqueLocalMemory denied;
    if (!ConvertStringSidToSidW(deniedSid, reinterpret_cast<PSID*>(denied.Put()))) {
        throw std::runtime_error("cannot build the denied SID");
    }
    std::vector<BYTE> aclBuffer(sizeof(ACL) + sizeof(ACCESS_DENIED_ACE) + GetLengthSid(denied.Get()));
    auto* acl = reinterpret_cast<PACL>(aclBuffer.data());
    SECURITY_DESCRIPTOR descriptor{};
    if (!InitializeAcl(acl, static_cast<DWORD>(aclBuffer.size()), ACL_REVISION) ||
        !AddAccessDeniedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, denied.Get()) ||
        !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) ||
        RegSetKeySecurity(key_.Get(), DACL_SECURITY_INFORMATION, &descriptor) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot lock a key");
    }
}

KeyLock::~KeyLock() { RegSetKeySecurity(key_.Get(), DACL_SECURITY_INFORMATION, original_.data()); }

std::vector<BYTE> KeyDacl(HKEY root, const std::wstring& path) {
    registry::UniqueRegKey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, READ_CONTROL, key.Put()) != ERROR_SUCCESS) return {};
    return DaclOf(key.Get());
}

}  // namespace tarvo::testing
