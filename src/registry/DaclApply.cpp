#include "registry/DaclApply.h"

#include <vector>

namespace tarvo::registry {

namespace {

// The three platform calls of one kind of object: the size of its descriptor (0 when it cannot be
// read), reading it, writing a new one.
template <typename Size, typename Read, typename Write>
bool RewriteDacl(AccountAce& ace, Size size, Read read, Write write) {
    const DWORD needed = size();
    if (needed == 0) return false;
    std::vector<BYTE> old(needed, 0);
    if (!read(old.data(), needed)) return false;
    NewSecurityDescriptor built;
    if (!BuildDacl(old.data(), ace, built)) return false;
    return write(built.Get());
}

}  // namespace

bool ApplyKeyDacl(HKEY key, AccountAce& ace) {
    return RewriteDacl(
        ace,
        [key] {
            DWORD needed = 0;
            const LSTATUS status = RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &needed);
            return status == ERROR_INSUFFICIENT_BUFFER || status == ERROR_SUCCESS ? needed : 0;
        },
        [key](BYTE* buffer, DWORD size) {
            return RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, buffer, &size) == ERROR_SUCCESS;
        },
        [key](PSECURITY_DESCRIPTOR descriptor) {
            return RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
        });
}

bool ApplyHandleDacl(HANDLE handle, AccountAce& ace) {
    return RewriteDacl(
        ace,
        [handle] {
            DWORD needed = 0;
            GetKernelObjectSecurity(handle, DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
            return needed;
        },
        [handle](BYTE* buffer, DWORD size) {
            DWORD got = 0;
            return GetKernelObjectSecurity(handle, DACL_SECURITY_INFORMATION, buffer, size, &got) != FALSE;
        },
        [handle](PSECURITY_DESCRIPTOR descriptor) {
            return SetKernelObjectSecurity(handle, DACL_SECURITY_INFORMATION, descriptor) != FALSE;
        });
}

}  // namespace tarvo::registry
