#pragma once
// Named values for the arguments of the grant members; Return_Access and its siblings hand them back
// unchanged so a caller can spell a value by name.
#include <windows.h>

#include <cstdint>

namespace tarvo::registry {

// Rights on files and folders.
enum class eAccess : std::uint32_t {
    FileRead = FILE_GENERIC_READ,            // 0x120089
    FileWrite = FILE_GENERIC_WRITE,          // 0x120116
    FileExecute = FILE_GENERIC_EXECUTE,      // 0x1200A0
    FileModify = 0x1301BF,                   // read, write, execute and delete
    FileFullControl = FILE_ALL_ACCESS,       // 0x1F01FF
    Delete = DELETE,
    ReadControl = READ_CONTROL,
    WriteDac = WRITE_DAC,
    WriteOwner = WRITE_OWNER,
    GenericAll = GENERIC_ALL,
};

// Where a folder's entry applies: the inheritance flags that say it.
enum class eFolder : std::uint32_t {
    ThisFolderOnly = 0,
    ThisFolderAndFiles = OBJECT_INHERIT_ACE,
    ThisFolderAndSubfolders = CONTAINER_INHERIT_ACE,
    ThisFolderSubfoldersAndFiles = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
    FilesOnly = OBJECT_INHERIT_ACE | INHERIT_ONLY_ACE,
    SubfoldersOnly = CONTAINER_INHERIT_ACE | INHERIT_ONLY_ACE,
    SubfoldersAndFilesOnly = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERIT_ONLY_ACE,
};

// The single ACE flags.
enum class eInherit : std::uint32_t {
    None = 0,
    ObjectInherit = OBJECT_INHERIT_ACE,          // 0x01
    ContainerInherit = CONTAINER_INHERIT_ACE,    // 0x02
    NoPropagateInherit = NO_PROPAGATE_INHERIT_ACE,  // 0x04
    InheritOnly = INHERIT_ONLY_ACE,              // 0x08
    Inherited = INHERITED_ACE,                   // 0x10
};

// Entry types: 0 grants, 1 denies; any other value only removes the account's explicit entries.
enum class eType : std::uint32_t {
    AccessAllowed = ACCESS_ALLOWED_ACE_TYPE,
    AccessDenied = ACCESS_DENIED_ACE_TYPE,
};

// Rights on registry keys.
enum class eRegAccess : std::uint32_t {
    KeyQueryValue = KEY_QUERY_VALUE,
    KeySetValue = KEY_SET_VALUE,
    KeyCreateSubKey = KEY_CREATE_SUB_KEY,
    KeyEnumerateSubKeys = KEY_ENUMERATE_SUB_KEYS,
    KeyNotify = KEY_NOTIFY,
    KeyCreateLink = KEY_CREATE_LINK,
    KeyRead = KEY_READ,              // 0x20019
    KeyWrite = KEY_WRITE,            // 0x20006
    KeyAllAccess = KEY_ALL_ACCESS,   // 0xF003F
};

}  // namespace tarvo::registry
