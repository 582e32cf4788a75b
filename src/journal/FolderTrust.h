#pragma once
// Whether a journal folder can be trusted, and the descriptor the journal makes its folders with.
//
// Standard users may create folders and files under ProgramData, so a folder found there proves
// nothing by its name. A folder is trusted when it is a real folder (no link), owned by SYSTEM or
// Administrators, and no access entry gives anyone else the right to write, append, delete, or
// change its permissions or owner. The account running the program counts as an administrator when
// the process is elevated: it could change the folder anyway (and under Wine, which keeps no file
// descriptors, every folder reads back as owned by that account).
#include <windows.h>

#include <functional>
#include <string>

#include "host/Variant.h"

namespace tarvo::journal {

// True when `descriptor` is one whole self-relative security descriptor: every part it points to lies
// inside its bytes and is well-formed. Nothing else is read from bytes that did not pass.
bool WellFormedDescriptor(const host::ByteArray& descriptor);

// Why a folder with this self-relative descriptor cannot be trusted; "" when it can.
// `runningAdmin`: the elevated account running the program, or empty bytes.
std::wstring DescriptorDistrust(const host::ByteArray& descriptor, const host::ByteArray& runningAdmin);

// Owner Administrators, group SYSTEM, a protected access list (nothing inherited from the folder
// above) with full control for SYSTEM and Administrators only, passed on to files and folders made
// inside. Self-relative.
const host::ByteArray& ProtectedFolderDescriptor();

// How folders are looked at: the real one reads descriptors with GetNamedSecurityInfoW; tests pass
// the descriptor a planted folder would have, which Wine cannot keep.
class FolderTrust {
public:
    // A folder's self-relative descriptor (owner, group, access list), or a Win32 error.
    using ReadDescriptor = std::function<DWORD(const std::wstring& folder, host::ByteArray& descriptor)>;

    FolderTrust();
    explicit FolderTrust(ReadDescriptor read);

    // Why `folder` cannot be trusted ("" when it can): missing, not a folder, a link, or its descriptor.
    std::wstring Distrust(const std::wstring& folder) const;

    // Makes `folder` (its parent must exist) with the protected descriptor. False with the
    // platform's error set when it cannot, ERROR_ALREADY_EXISTS included: a folder found is never
    // taken as made.
    bool MakeProtected(const std::wstring& folder) const;

private:
    ReadDescriptor read_;
    host::ByteArray runningAdmin_;
};

// The trust the program uses.
const FolderTrust& SystemFolderTrust();

}  // namespace tarvo::journal
