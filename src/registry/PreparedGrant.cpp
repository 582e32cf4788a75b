#include "registry/PreparedGrant.h"

namespace tarvo::registry {

PreparedGrant::PreparedGrant(const std::wstring& account, std::uint32_t mask, std::uint32_t flags,
                             std::uint32_t type) {
    SID_IDENTIFIER_AUTHORITY worldAuthority = SECURITY_WORLD_SID_AUTHORITY;
    host::UniqueSid world;
    if (!AllocateAndInitializeSid(&worldAuthority, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, world.Put())) {
        error_ = GetLastError();
        return;
    }
    if (flags > 0xFF || type > 0xFF) {  // never cut down to a valid entry
        error_ = GetLastError();
        return;
    }
    valid_ = true;
    ace_.emplace();
    ace_->accountName = account;
    ace_->accessMask = mask;
    ace_->aceFlags = static_cast<std::uint8_t>(flags);
    ace_->aceType = static_cast<std::uint8_t>(type);
    sid_ = AccountSidByName(account);
    ace_->sid = sid_.Get();
    ace_->sidOwnedByCaller = true;
}

}  // namespace tarvo::registry
