#pragma once
// Rewriting a discretionary access list so that one account gets exactly one new entry: the pure part
// of the key, file and folder grants. It works on security descriptors in memory and never touches
// the object they came from, so it can be checked on hand-built byte buffers.
#include <windows.h>

#include <cstdint>
#include <string>

#include "host/UniqueHandle.h"

namespace tarvo::registry {

// One access entry to grant (type 0) or deny (type 1); any other type only removes the account's
// explicit entries.
struct AccountAce {
    std::wstring accountName;     // looked up when `sid` is empty
    std::uint32_t accessMask = 0;
    std::uint8_t aceFlags = 0;    // inheritance flags of the new entry
    std::uint8_t aceType = 0;
    PSID sid = nullptr;           // not owned unless looked up by BuildDacl, which clears it again
    bool sidOwnedByCaller = false;
};

// An absolute-format descriptor and the ACL it points to; both are released together.
struct NewSecurityDescriptor {
    host::UniqueLocalMemory descriptor;
    host::UniqueLocalMemory acl;
    PSECURITY_DESCRIPTOR Get() const noexcept { return descriptor.Get(); }
};

// Builds a descriptor whose DACL is, in order: the new denying entry, the old explicit entries of
// other accounts, the new allowing entry, then the old inherited entries and everything after the
// first of them. The account's own explicit entries are dropped, and so is an old entry identical to
// the new one (so granting twice leaves one). SE_DACL_AUTO_INHERITED on the old
// descriptor gives 0x500 on the new one, otherwise SE_DACL_PROTECTED is carried over.
// `oldDescriptor` may be null (no old DACL). False when any step fails; `result` is then empty.
bool BuildDacl(PSECURITY_DESCRIPTOR oldDescriptor, AccountAce& ace, NewSecurityDescriptor& result);

// Appends an access-allowed or access-denied entry in the published layout: type, flags,
// size (SID length + 8), mask, SID.
bool AddAccountAce(PACL acl, std::uint8_t aceType, std::uint8_t aceFlags, std::uint32_t accessMask, PSID sid);

// True when `aceSid` is the record's SID.
bool SidMatches(const AccountAce& ace, PSID aceSid);

// The SID of an account name on the local system, or an empty buffer when it cannot be found.
host::UniqueLocalMemory AccountSidByName(const std::wstring& accountName);

}  // namespace tarvo::registry
