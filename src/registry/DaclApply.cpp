#include "registry/DaclApply.h"

#include <vector>

namespace tarvo::registry {

namespace {

// Most descriptors fit this; a larger one is read again at the size the platform asks for, so the
// common case costs one read instead of a size query and a read.
constexpr DWORD kFirstReadSize = 512;

// `read` fills the object's descriptor into a buffer of the size it is given and says how much it
// needs; `write` sets a new one.
template <typename Read, typename Write>
bool RewriteDacl(AccountAce& ace, Read read, Write write) {
    std::vector<BYTE> old(kFirstReadSize, 0);
    DWORD needed = 0;
    if (!read(old.data(), kFirstReadSize, needed)) {
        if (needed <= kFirstReadSize) return false;
        old.assign(needed, 0);
        if (!read(old.data(), needed, needed)) return false;
    }
    NewSecurityDescriptor built;
    if (!BuildDacl(old.data(), ace, built)) return false;
    return write(built.Get());
}

}  // namespace

bool ApplyKeyDacl(HKEY key, AccountAce& ace, const host::ByteArray* known) {
    if (known && !known->empty()) {
        NewSecurityDescriptor built;
        auto* old = const_cast<std::uint8_t*>(known->data());
        return BuildDacl(old, ace, built) &&
               RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, built.Get()) == ERROR_SUCCESS;
    }
    return RewriteDacl(
        ace,
        [key](BYTE* buffer, DWORD size, DWORD& needed) {
            needed = size;
            return RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, buffer, &needed) == ERROR_SUCCESS;
        },
        [key](PSECURITY_DESCRIPTOR descriptor) {
            return RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
        });
}

bool ApplyHandleDacl(HANDLE handle, AccountAce& ace) {
    return RewriteDacl(
        ace,
        [handle](BYTE* buffer, DWORD size, DWORD& needed) {
            needed = 0;
            return GetKernelObjectSecurity(handle, DACL_SECURITY_INFORMATION, buffer, size, &needed) != FALSE;
        },
        [handle](PSECURITY_DESCRIPTOR descriptor) {
            return SetKernelObjectSecurity(handle, DACL_SECURITY_INFORMATION, descriptor) != FALSE;
        });
}

}  // namespace tarvo::registry
