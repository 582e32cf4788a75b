// cRegistry: granting an account access to registry keys.
#include "registry/cRegistry.h"

namespace tarvo::registry {

bool cRegistry::KeySecurity(RegistryRoot root, const std::wstring& keyName, const std::wstring& account,
                            std::uint32_t accessMask, std::uint8_t accessType, std::uint8_t flags, bool includSubKeys) {
    if (!includSubKeys) return NTFS_Key(ToHkey(root), keyName, account, accessMask, accessType, flags);
    bool allGranted = true;
    for (const std::wstring& path : ListSubkeyTree()) {
        allGranted = NTFS_Key(ToHkey(root), path, account, accessMask, accessType, flags) && allGranted;
    }
    return allGranted;
}

bool cRegistry::NTFS_Key(HKEY, const std::wstring&, const std::wstring&, std::uint32_t, std::uint8_t, std::uint8_t) {
    return false;  // grants nothing yet
}

}  // namespace tarvo::registry
