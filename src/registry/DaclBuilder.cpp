/*
 * Builds a new discretionary access list for one account from an old security descriptor, all in
 * memory. BuildDacl reads the old DACL's size and entry count, takes the account's SID from the
 * record or looks it up by name, and allocates an ACL with room for the old entries plus one new
 * entry. FillDacl then copies the old entries around the new one, using AceSid and IsSameEntry to
 * decide which to drop. The record's `sid` field is shared state: a SID looked up here is set in
 * it only while BuildDacl runs.
 */
#include "registry/DaclBuilder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tarvo::registry {

namespace {

constexpr DWORD kAclHeaderSize = 8;
constexpr DWORD kAceSidOffset = 8;  // type, flags, size, mask, then the SID
constexpr DWORD kAppendAtEnd = MAXDWORD;

// The SID of a plain allowed/denied entry, or null when the entry is too short to hold a valid one.
PSID AceSid(const ACE_HEADER* header) {
    // The smallest SID is 8 bytes with no subauthorities. For example, a SID with 2 subauthorities
    // needs 8 + 8 = 16 bytes, so AceSize must then be at least 24.
    if (header->AceSize < kAceSidOffset + 8) return nullptr;  // 8: the smallest SID
    auto* sid = const_cast<BYTE*>(reinterpret_cast<const BYTE*>(header) + kAceSidOffset);
    const DWORD room = header->AceSize - kAceSidOffset;
    const DWORD subAuthorities = sid[1];
    // sid[1] is the subauthority count. It is checked against the entry's remaining bytes before
    // IsValidSid, so no read goes past the entry.
    if (8 + 4 * subAuthorities > room || !IsValidSid(sid)) return nullptr;
    return sid;
}

// An old entry that is exactly the one being added (an earlier grant of the same entry: it carries the
// inherited flag, so it sits among the inherited entries that are otherwise kept as they are).
bool IsSameEntry(const ACE_HEADER* header, const AccountAce& ace) {
    if (header->AceType != ace.aceType || header->AceFlags != ace.aceFlags) return false;
    // Only these two types have the mask-then-SID layout read through ACCESS_ALLOWED_ACE below, so
    // entries of any other type never count as duplicates.
    if (ace.aceType != ACCESS_ALLOWED_ACE_TYPE && ace.aceType != ACCESS_DENIED_ACE_TYPE) return false;
    const auto* entry = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
    const PSID sid = AceSid(header);
    return entry->Mask == ace.accessMask && sid && SidMatches(ace, sid);
}

bool AppendOldAce(PACL acl, const ACE_HEADER* header) {
    // The entry's bytes are copied as they stand, with type, flags and mask unchanged, after every
    // entry already in the ACL.
    return AddAce(acl, ACL_REVISION, kAppendAtEnd, const_cast<ACE_HEADER*>(header), header->AceSize) != FALSE;
}

// Clears a SID that BuildDacl looked up from the record when BuildDacl returns, on every path.
class LookedUpSid {
public:
    explicit LookedUpSid(AccountAce& ace) : ace_(ace) {}
    LookedUpSid(const LookedUpSid&) = delete;
    LookedUpSid& operator=(const LookedUpSid&) = delete;
    // Only a SID this object looked up is cleared, so a caller's own SID stays in the record. sid_
    // frees the buffer after this body runs, so ace_.sid never points at freed memory.
    ~LookedUpSid() {
        if (sid_) ace_.sid = nullptr;
    }
    bool Lookup() {
        sid_ = AccountSidByName(ace_.accountName);
        ace_.sid = sid_.Get();
        return static_cast<bool>(sid_);
    }

private:
    AccountAce& ace_;
    host::UniqueLocalMemory sid_;
};

// Steps after the buffers exist; false on the first failure.
bool FillDacl(PSECURITY_DESCRIPTOR oldDescriptor, PACL oldAcl, DWORD oldAceCount, AccountAce& ace,
              NewSecurityDescriptor& result) {
    auto* acl = static_cast<PACL>(result.acl.Get());
    // A denying entry goes first so that it is evaluated before any allowing entry.
    if (ace.aceType == ACCESS_DENIED_ACE_TYPE && !AddAccountAce(acl, ace.aceType, ace.aceFlags, ace.accessMask, ace.sid)) {
        return false;
    }
    DWORD index = 0;
    for (; index < oldAceCount; ++index) {
        void* entry = nullptr;
        if (!GetAce(oldAcl, index, &entry)) return false;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // The loop stops at the first inherited entry and the second loop resumes at that index,
        // so everything from there on is copied in the second loop.
        if (header->AceFlags & INHERITED_ACE) break;
        const PSID sid = AceSid(header);
        // Every explicit entry of the account is dropped, whatever its type or mask; an entry
        // whose SID cannot be read is kept.
        if (sid && SidMatches(ace, sid)) continue;
        if (!AppendOldAce(acl, header)) return false;
    }
    if (ace.aceType == ACCESS_ALLOWED_ACE_TYPE && !AddAccountAce(acl, ace.aceType, ace.aceFlags, ace.accessMask, ace.sid)) {
        return false;
    }
    for (; index < oldAceCount; ++index) {
        void* entry = nullptr;
        if (!GetAce(oldAcl, index, &entry)) return false;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Only an exact match in type, flags, mask and SID is dropped; the account's other
        // inherited entries stay.
        if (IsSameEntry(header, ace)) continue;  // granting twice leaves one entry
        if (!AppendOldAce(acl, header)) return false;
    }
    if (oldDescriptor) {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        if (!GetSecurityDescriptorControl(oldDescriptor, &control, &revision)) return false;
        SECURITY_DESCRIPTOR_CONTROL carried = 0;
        // Auto-inheritance takes precedence over protection. For example, old control bits
        // SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED give only SE_DACL_AUTO_INHERIT_REQ |
        // SE_DACL_AUTO_INHERITED.
        if (control & SE_DACL_AUTO_INHERITED) {
            carried = SE_DACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED;
        } else if (control & SE_DACL_PROTECTED) {
            carried = SE_DACL_PROTECTED;
        }
        if (carried && !SetSecurityDescriptorControl(result.Get(), carried, carried)) return false;
    }
    // The descriptor points into result.acl rather than holding a copy, which is why both buffers
    // are kept and released together.
    return SetSecurityDescriptorDacl(result.Get(), TRUE, acl, FALSE) != FALSE;
}

}  // namespace

host::UniqueLocalMemory AccountSidByName(const std::wstring& accountName) {
    DWORD sidSize = 0;
    DWORD domainSize = 0;
    SID_NAME_USE use{};
    // This first call only reports the needed sizes, so its failure is expected; an unknown name
    // leaves sidSize at 0.
    LookupAccountNameW(nullptr, accountName.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
    if (sidSize == 0) return {};
    host::UniqueLocalMemory sid(LocalAlloc(LPTR, sidSize));
    if (!sid) return {};
    std::vector<wchar_t> domain(std::max<DWORD>(domainSize, 256));
    domainSize = static_cast<DWORD>(domain.size());
    if (!LookupAccountNameW(nullptr, accountName.c_str(), sid.Get(), &sidSize, domain.data(), &domainSize, &use)) {
        return {};
    }
    return sid;
}

bool SidMatches(const AccountAce& ace, PSID aceSid) {
    return ace.sid && aceSid && EqualSid(ace.sid, aceSid);
}

bool AddAccountAce(PACL acl, std::uint8_t aceType, std::uint8_t aceFlags, std::uint32_t accessMask, PSID sid) {
    if (!sid || !IsValidSid(sid)) return false;
    const DWORD sidLength = GetLengthSid(sid);
    // The 4-byte header plus the 4-byte mask make 8. AceSize is a 16-bit field, so a larger entry
    // cannot be encoded.
    const DWORD size = sidLength + kAceSidOffset;
    if (size > MAXWORD) return false;
    std::vector<BYTE> entry(size, 0);
    entry[0] = aceType;
    entry[1] = aceFlags;
    // The size is stored little-endian. For example, a SID with 5 subauthorities is 28 bytes, the
    // entry is 36 bytes, and the size bytes are 0x24 and 0x00.
    entry[2] = static_cast<BYTE>(size & 0xFF);
    entry[3] = static_cast<BYTE>(size >> 8);
    for (int i = 0; i < 4; ++i) entry[4 + i] = static_cast<BYTE>(accessMask >> (8 * i));
    std::memcpy(entry.data() + kAceSidOffset, sid, sidLength);
    return AddAce(acl, ACL_REVISION, kAppendAtEnd, entry.data(), size) != FALSE;
}

bool BuildDacl(PSECURITY_DESCRIPTOR oldDescriptor, AccountAce& ace, NewSecurityDescriptor& result) {
    // The result is cleared first and filled only by the final move, so every failure leaves it
    // empty.
    result = {};
    NewSecurityDescriptor built;
    built.descriptor.Reset(LocalAlloc(LPTR, SECURITY_DESCRIPTOR_MIN_LENGTH));
    if (!built.descriptor || !InitializeSecurityDescriptor(built.Get(), SECURITY_DESCRIPTOR_REVISION)) return false;

    DWORD oldSize = kAclHeaderSize;
    DWORD oldAceCount = 0;
    PACL oldAcl = nullptr;
    if (oldDescriptor) {
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        if (!GetSecurityDescriptorDacl(oldDescriptor, &present, &oldAcl, &defaulted)) return false;
        // A descriptor with no DACL is treated like no old DACL, which leaves just the 8-byte
        // header size.
        if (!present) oldAcl = nullptr;
        if (oldAcl) {
            ACL_SIZE_INFORMATION info{};
            if (!GetAclInformation(oldAcl, &info, sizeof info, AclSizeInformation)) return false;
            oldSize = info.AclBytesInUse;
            oldAceCount = info.AceCount;
        }
    }

    LookedUpSid lookedUp(ace);
    // A name lookup happens only when the record carries no SID.
    if (!ace.sid && !lookedUp.Lookup()) return false;
    if (!IsValidSid(ace.sid)) return false;

    // AclBytesInUse already includes the header, and dropped entries only shrink the total. For
    // example, 48 old bytes plus a 12-byte SID gives 48 + 12 + 8 = 68.
    const DWORD aclSize = oldSize + GetLengthSid(ace.sid) + kAceSidOffset;
    built.acl.Reset(LocalAlloc(LPTR, aclSize));
    if (!built.acl || !InitializeAcl(static_cast<PACL>(built.acl.Get()), aclSize, ACL_REVISION)) return false;
    if (!FillDacl(oldDescriptor, oldAcl, oldAceCount, ace, built)) return false;
    result = std::move(built);
    return true;
}

}  // namespace tarvo::registry
