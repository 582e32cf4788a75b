#include "registry/DaclApply.h"

#include <vector>

#include "registry/Key.h"

namespace tarvo::registry {

bool ApplyKeyDacl(HKEY key, AccountAce& ace, const host::ByteArray* known) {
    host::ByteArray old = known && !known->empty() ? *known : Key(key).Security();
    NewSecurityDescriptor built;
    return !old.empty() && BuildDacl(old.data(), ace, built) &&
           RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, built.Get()) == ERROR_SUCCESS;
}

// Most descriptors fit the first read; a larger one is read again at the size the platform asks for,
// so the common case costs one read instead of a size query and a read.
bool ApplyHandleDacl(HANDLE handle, AccountAce& ace) {
    constexpr DWORD kFirstReadSize = 512;
    std::vector<BYTE> old(kFirstReadSize, 0);
    DWORD needed = 0;
    if (!GetKernelObjectSecurity(handle, DACL_SECURITY_INFORMATION, old.data(), kFirstReadSize, &needed)) {
        if (needed <= kFirstReadSize) return false;
        old.assign(needed, 0);
        if (!GetKernelObjectSecurity(handle, DACL_SECURITY_INFORMATION, old.data(), needed, &needed)) return false;
    }
    NewSecurityDescriptor built;
    return BuildDacl(old.data(), ace, built) &&
           SetKernelObjectSecurity(handle, DACL_SECURITY_INFORMATION, built.Get()) != FALSE;
}

}  // namespace tarvo::registry
