#include "journal/FolderTrust.h"

#include <aclapi.h>
#include <sddl.h>

#include <cstring>

#include "host/UniqueHandle.h"

namespace tarvo::journal {

namespace {

// What lets an account put its own content into a folder or take the folder over.
constexpr DWORD kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD |
                                FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL |
                                MAXIMUM_ALLOWED;

host::ByteArray WellKnownSid(WELL_KNOWN_SID_TYPE type) {
    host::ByteArray sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
    sid.resize(size);
    return sid;
}

bool SameSid(PSID sid, const host::ByteArray& other) { return !other.empty() && EqualSid(sid, const_cast<BYTE*>(other.data())); }

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return L"an unknown account";
    const host::UniqueLocalMemory owned(text);
    return text;
}

// The elevated account running the program; nothing when the process is not elevated or cannot tell.
host::ByteArray RunningAdmin() {
    host::UniqueKernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) return {};
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size) || !elevation.TokenIsElevated) {
        return {};
    }
    host::ByteArray user(256);
    if (!GetTokenInformation(token.Get(), TokenUser, user.data(), static_cast<DWORD>(user.size()), &size)) return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    if (!IsValidSid(sid)) return {};
    const auto* first = static_cast<const BYTE*>(sid);
    return host::ByteArray(first, first + GetLengthSid(sid));
}

DWORD ReadNamedDescriptor(const std::wstring& folder, host::ByteArray& descriptor) {
    PSECURITY_DESCRIPTOR read = nullptr;
    const DWORD status = GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT,
                                               OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                               nullptr, nullptr, nullptr, nullptr, &read);
    const host::UniqueLocalMemory owned(read);
    if (status != ERROR_SUCCESS) return status;
    const auto* first = static_cast<const BYTE*>(read);
    descriptor.assign(first, first + GetSecurityDescriptorLength(read));
    return ERROR_SUCCESS;
}

// `offset` (0: absent) starts a SID that lies wholly inside `size` bytes.
bool SidInside(const host::ByteArray& bytes, DWORD offset) {
    if (offset == 0) return true;
    if (offset > bytes.size() || bytes.size() - offset < 8) return false;
    const DWORD length = GetSidLengthRequired(bytes[offset + 1]);
    return bytes.size() - offset >= length && IsValidSid(const_cast<BYTE*>(bytes.data() + offset));
}

bool AclInside(const host::ByteArray& bytes, DWORD offset) {
    if (offset == 0) return true;
    if (offset > bytes.size() || bytes.size() - offset < sizeof(ACL)) return false;
    ACL header{};
    std::memcpy(&header, bytes.data() + offset, sizeof header);
    return header.AclSize >= sizeof(ACL) && bytes.size() - offset >= header.AclSize &&
           IsValidAcl(reinterpret_cast<PACL>(const_cast<BYTE*>(bytes.data() + offset)));
}

}  // namespace

bool WellFormedDescriptor(const host::ByteArray& descriptor) {
    SECURITY_DESCRIPTOR_RELATIVE header{};
    if (descriptor.size() < sizeof header) return false;
    std::memcpy(&header, descriptor.data(), sizeof header);
    if (header.Revision != SECURITY_DESCRIPTOR_REVISION || !(header.Control & SE_SELF_RELATIVE)) return false;
    if (!SidInside(descriptor, header.Owner) || !SidInside(descriptor, header.Group)) return false;
    if (((header.Control & SE_DACL_PRESENT) && !AclInside(descriptor, header.Dacl)) ||
        ((header.Control & SE_SACL_PRESENT) && !AclInside(descriptor, header.Sacl))) {
        return false;
    }
    const auto sd = const_cast<BYTE*>(descriptor.data());
    return IsValidSecurityDescriptor(sd) && GetSecurityDescriptorLength(sd) <= descriptor.size();
}

std::wstring DescriptorDistrust(const host::ByteArray& descriptor, const host::ByteArray& runningAdmin) {
    if (!WellFormedDescriptor(descriptor)) return L"its security descriptor cannot be read";
    const auto sd = const_cast<BYTE*>(descriptor.data());
    static const host::ByteArray system = WellKnownSid(WinLocalSystemSid);
    static const host::ByteArray admins = WellKnownSid(WinBuiltinAdministratorsSid);
    static const host::ByteArray creatorOwner = WellKnownSid(WinCreatorOwnerSid);
    const auto trusted = [&](PSID sid) { return SameSid(sid, system) || SameSid(sid, admins) || SameSid(sid, runningAdmin); };

    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!GetSecurityDescriptorOwner(sd, &owner, &defaulted) || !owner || !IsValidSid(owner)) return L"it has no owner";
    if (!trusted(owner)) return L"it is owned by " + SidText(owner);

    BOOL present = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted) || !present || !dacl) {
        return L"it has no access list, so everyone may change it";
    }
    if (!IsValidAcl(dacl)) return L"its access list cannot be read";
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) return L"its access list cannot be read";
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        switch (header->AceType) {
        case ACCESS_DENIED_ACE_TYPE:
        case ACCESS_DENIED_OBJECT_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE: continue;  // a denial gives nobody anything
        case ACCESS_ALLOWED_ACE_TYPE: break;
        default: return L"it has an access entry of a kind that is not checked";
        }
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if (!IsValidSid(sid)) return L"its access list cannot be read";
        if (!(allowed->Mask & kChangeRights) || trusted(sid)) continue;
        // The creator of something made inside, who must already be trusted to make it.
        if (SameSid(sid, creatorOwner) && (header->AceFlags & INHERIT_ONLY_ACE)) continue;
        return L"it lets " + SidText(sid) + L" change it";
    }
    return {};
}

const host::ByteArray& ProtectedFolderDescriptor() {
    static const host::ByteArray descriptor = [] {
        PSECURITY_DESCRIPTOR made = nullptr;
        ULONG size = 0;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"O:BAG:SYD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
                                                                  SDDL_REVISION_1, &made, &size)) {
            return host::ByteArray{};
        }
        const host::UniqueLocalMemory owned(made);
        const auto* first = static_cast<const BYTE*>(made);
        return host::ByteArray(first, first + size);
    }();
    return descriptor;
}

FolderTrust::FolderTrust() : FolderTrust(ReadNamedDescriptor) {}

FolderTrust::FolderTrust(ReadDescriptor read) : read_(std::move(read)), runningAdmin_(RunningAdmin()) {}

std::wstring FolderTrust::Distrust(const std::wstring& folder) const {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return L"it cannot be found";
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return L"it is not a folder";
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return L"it is a link";
    host::ByteArray descriptor;
    if (read_(folder, descriptor) != ERROR_SUCCESS) return L"its security descriptor cannot be read";
    return DescriptorDistrust(descriptor, runningAdmin_);
}

bool FolderTrust::MakeProtected(const std::wstring& folder) const {
    const host::ByteArray& descriptor = ProtectedFolderDescriptor();
    if (descriptor.empty()) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return false;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, const_cast<BYTE*>(descriptor.data()), FALSE};
    return CreateDirectoryW(folder.c_str(), &attributes) != FALSE;
}

const FolderTrust& SystemFolderTrust() {
    static const FolderTrust trust;
    return trust;
}

}  // namespace tarvo::journal
