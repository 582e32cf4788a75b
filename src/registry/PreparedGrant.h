#pragma once
// One access entry to write into many DACLs: the entry is checked and its account looked up once, not
// once per key (the lookup goes to the security service on Windows).
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "host/UniqueHandle.h"
#include "registry/DaclBuilder.h"

namespace tarvo::registry {

class PreparedGrant {
public:
    // Grants (type 0), denies (type 1) or only clears (other types) `account`'s entry.
    PreparedGrant(const std::wstring& account, std::uint32_t mask, std::uint32_t flags, std::uint32_t type);
    PreparedGrant(const PreparedGrant&) = delete;
    PreparedGrant& operator=(const PreparedGrant&) = delete;

    // False when the world SID cannot be built or the flags or type do not fit an entry's byte; Error()
    // then holds the platform's last error of that moment.
    bool Valid() const { return valid_; }
    DWORD Error() const { return error_; }
    // The entry with its account's SID; null when invalid or the account is unknown.
    AccountAce* Ace() { return valid_ && sid_ ? &*ace_ : nullptr; }

private:
    bool valid_ = false;
    DWORD error_ = ERROR_SUCCESS;
    std::optional<AccountAce> ace_;
    host::UniqueLocalMemory sid_;
};

}  // namespace tarvo::registry
