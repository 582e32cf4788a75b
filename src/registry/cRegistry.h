#pragma once
// cRegistry: the one class through which the program reads and changes the registry.
//
// A caller addresses one key and one value through properties (ClassKey, SectionKey, ValueKey,
// ValueType), then calls an operation. Guarantees:
// - every operation opens and closes its own key; no handle stays open between calls, on any path;
// - a missing key or value on a read is not an error: Value() returns Default();
// - write, create and delete failures raise host::RegistryError (number, source "<exe name>.cRegistry",
//   description) and leave the object's properties unchanged;
// - text crosses the Windows API as UTF-16 (W functions); what is stored reads back through the A
//   functions with the ANSI byte counts (a REG_SZ of n ANSI bytes is stored with its NUL: n + 1).
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/MessageBoxes.h"
#include "host/Variant.h"
#include "registry/AccessValues.h"
#include "registry/SecurityPlatform.h"

namespace tarvo::registry {

struct AccountAce;
class PreparedGrant;
class TreeReader;

// The predefined roots as 32-bit handle values. ClassKey stores any 32-bit value unvalidated.
enum class RegistryRoot : std::int32_t {
    None = 0,
    ClassesRoot = static_cast<std::int32_t>(0x80000000u),
    CurrentUser = static_cast<std::int32_t>(0x80000001u),
    LocalMachine = static_cast<std::int32_t>(0x80000002u),
    Users = static_cast<std::int32_t>(0x80000003u),
    PerformanceData = static_cast<std::int32_t>(0x80000004u),
    CurrentConfig = static_cast<std::int32_t>(0x80000005u),
    DynData = static_cast<std::int32_t>(0x80000006u),
};

// The registry's own value-type codes: REG_NONE (0) ... REG_MULTI_SZ (7) from <winnt.h>.
using RegistryValueType = std::uint32_t;

// A root as the platform's HKEY: sign-extended on x64, as the predefined handles are.
inline HKEY ToHkey(RegistryRoot root) {
    return reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<std::int32_t>(root)));
}

// Registry error numbers.
constexpr std::int32_t kErrCreateOrDelete = 26001;                                          // 0x6591
constexpr std::int32_t kErrSetValue = static_cast<std::int32_t>(0x800469A9u);              // -2147194455
constexpr std::int32_t kErrEnumerateSections = static_cast<std::int32_t>(0x800469AAu);     // -2147194454
constexpr std::int32_t kErrCreateAdditionalExe1 = static_cast<std::int32_t>(0x800469ACu);  // -2147194452
constexpr std::int32_t kErrCreateAdditionalExe2 = static_cast<std::int32_t>(0x800469ADu);  // -2147194451
// An extension, class name or executable path that would address something other than a class key.
constexpr std::int32_t kErrInvalidClassName = static_cast<std::int32_t>(0x800469ABu);      // -2147194453

class cRegistry {
public:
    // `boxes` shows the listing's "Error opening key." / "Error closing key." messages; `platform`
    // enables privileges, saves and restores hives and reads volume flags.
    explicit cRegistry(host::MessageBoxes& boxes = host::SystemMessageBoxes(),
                       SecurityPlatform& platform = SystemSecurityPlatform());

    // What a repair run lends the object for its length (see RunHooksScope). Outside a run there are
    // none, and a key the subtree listing cannot read shows the "Error opening key." box each time.
    struct RunHooks {
        // A line for the run's log: each key a walk could not read (path and reason), each subkey it
        // could not list, a tree nested too deeply. The first unreadable key of a run also shows the
        // "Error opening key." box; later ones are only logged.
        std::function<void(const std::wstring& line)> logLine;
        // Called every KeyTreeWalk::kKeysPerKeepAlive keys of a walk, so that the window can process
        // its messages during a long delete. Messages may use this object: a walk works on its own
        // copies of the root and the path.
        std::function<void()> keepAlive;
    };
    // Installs run hooks for its own lifetime and puts the previous ones back (scopes nest).
    class RunHooksScope {
    public:
        RunHooksScope(cRegistry& registry, RunHooks hooks);
        ~RunHooksScope();
        RunHooksScope(const RunHooksScope&) = delete;
        RunHooksScope& operator=(const RunHooksScope&) = delete;

    private:
        cRegistry& registry_;
        RunHooks previous_;
        bool previousBoxShown_;
    };

    // Events of the grant members. No subscriber is needed.
    using CompleteHandler = std::function<void(const std::wstring& sTask)>;
    using ErrorCondHandler = std::function<void(const std::wstring& sRoutine, const std::wstring& sError)>;
    // Success: "The Key: <path> permissions were changed successfully." (or "The Object: ...").
    void eNComplete(CompleteHandler handler) { onComplete_ = std::move(handler); }
    // Failure: the reporting member's name and the platform's last error in decimal.
    void eNErrorCond(ErrorCondHandler handler) { onErrorCond_ = std::move(handler); }

    // Named values handed back unchanged.
    eAccess Return_Access(eAccess value) const { return value; }
    eFolder Return_Folder(eFolder value) const { return value; }
    eInherit Return_Inherit(eInherit value) const { return value; }
    eType Return_Type(eType value) const { return value; }
    eRegAccess Return_RegAccess(eRegAccess value) const { return value; }

    // Grants (type 0), denies (type 1) or only clears (other types) `account`'s entry in the DACL of a
    // file or folder; entry flags and type must fit in 8 bits. True when the DACL was rewritten.
    bool NTFS_Folder(const std::wstring& folder, const std::wstring& account, std::uint32_t fileAccess,
                     std::uint32_t flags, std::uint32_t type);
    // The same for `folder` (a trailing backslash is added when missing), everything below it and,
    // with `children`, its files; stops at the first object that fails. True when every one succeeded.
    bool NTFS_Recursive(const std::wstring& folder, const std::wstring& account, std::uint32_t fileAccess,
                        std::uint32_t flags, std::uint32_t type, bool children = false);
    // The same for one key below `key` (a predefined root or an open key).
    bool NTFS_Key(HKEY key, const std::wstring& keyPath, const std::wstring& account, std::uint32_t accessMask,
                  std::uint32_t type, std::uint32_t flags);
    // True when the volume of `path` (its first three characters) supports named streams.
    bool NTFS_Drive(const std::wstring& path);
    // The drive roots, except A:\, whose volumes support named streams; nothing when there are none.
    std::optional<std::vector<std::wstring>> NTFS_Check();
    // The current user's name; "" when it cannot be read.
    std::wstring User_Name() const;
    // Creates every missing folder of `path` up to its last backslash. True when that FAILED.
    bool Create_Directory(const std::wstring& path) const;
    // Enables a privilege in the process token; true when it is held and enabled.
    bool EnablePrivilege(const std::wstring& privilegeName);
    // Saves a key with everything below it into a hive file (replacing the file). True when that
    // FAILED; false also when SeBackupPrivilege is refused, and then nothing is touched.
    bool SaveKey(RegistryRoot predefinedKey, const std::wstring& keyName, const std::wstring& fileName);
    // Creates a key if needed and replaces its contents with a hive file's. True when that FAILED;
    // false also when SeRestorePrivilege is refused, and then nothing is touched.
    bool RestoreKey(RegistryRoot predefinedKey, const std::wstring& keyName, const std::wstring& fileName);
    // Renames a key under ClassKey through the platform's hive file ("Data.dat" beside the executable).
    // The old key is deleted only after the new one holds as many values and subkeys as it; a new name
    // that is the old key, inside it or one of its ancestors is refused. True when renamed.
    bool RenameKey(const std::wstring& keyName, const std::wstring& newKeyName);

    // Addressing properties: plain stored values, no side effects.
    RegistryRoot ClassKey() const { return classKey_; }
    void ClassKey(RegistryRoot key) { classKey_ = key; }
    const std::wstring& SectionKey() const { return sectionKey_; }
    void SectionKey(std::wstring sectionKey) { sectionKey_ = std::move(sectionKey); }
    const std::wstring& ValueKey() const { return valueKey_; }
    void ValueKey(std::wstring valueKey) { valueKey_ = std::move(valueKey); }
    RegistryValueType ValueType() const { return valueType_; }
    void ValueType(RegistryValueType valueType) { valueType_ = valueType; }
    const host::Variant& Default() const { return default_; }
    void Default(host::Variant value) { default_ = std::move(value); }
    // Remote computer for reads of Value: "srv" is stored as "\\srv"; two characters or fewer as "".
    const std::wstring& Machine() const { return machine_; }
    void Machine(const std::wstring& machine);

    bool KeyExists() const;
    bool CreateKey();
    // Deletes SectionKey with everything below it; with `unlockKey`, first grants Everyone full access
    // to each key (one walk: keys are opened relative to their parent, the account looked up once).
    // Registry links are never followed: a link in the tree (or SectionKey itself) is deleted as a
    // link, its target is neither unlocked nor touched. Nothing is created. True only when the key is
    // gone and every key below it was deleted; an empty path (a root) is refused.
    bool DeleteKey(bool unlockKey);
    // The same, reading the whole tree through `reader` first (every key, pre-order) and only then
    // unlocking and deleting it through the keys the reading opened; each unlock's new DACL is built
    // from the descriptor the reader read.
    bool DeleteKey(bool unlockKey, TreeReader& reader);
    bool DeleteValue();

    // Read: text, 32-bit integer or byte array by the stored type; sets ValueType on success.
    host::Variant Value();
    // Write by ValueType; creates a missing key path.
    void Value(const host::Variant& value);

    // Arrays run from index 0 here where the design numbers them from 1; the count says how many.
    bool EnumerateValues(std::vector<std::wstring>& keyNames, std::int32_t& keyCount);
    // With `includeSubkeys`: SectionKey, then every key below it in post-order, appended; links are
    // listed, never entered. False when the listing is incomplete (a key unreadable even after
    // unlocking it alone, a subkey entry that could not be read, nesting beyond 512 levels).
    bool EnumerateSections(std::vector<std::wstring>& sections, std::int32_t& sectionCount, bool includeSubkeys);

    host::Variant ValueEx(RegistryRoot classKey, const std::wstring& sectionKey, const std::wstring& valueKey,
                          RegistryValueType valueType, const host::Variant& defaultValue);
    void ValueEx(RegistryRoot classKey, const std::wstring& sectionKey, const std::wstring& valueKey,
                 RegistryValueType valueType, const host::Variant& defaultValue, const host::Variant& newValue);

    bool RenameValueKey(const std::wstring& vKeyName, const std::wstring& newVKeyName);

    // Grants `account` an access entry on a key (includSubKeys false) or on SectionKey and every key
    // below it (includSubKeys true; `keyName` is then not used). True when every grant succeeded;
    // each grant reports through the events as well.
    // Type and flags beyond a byte fail as NTFS_Key reports them, never truncated to a valid entry.
    bool KeySecurity(RegistryRoot root, const std::wstring& keyName, const std::wstring& account,
                     std::uint32_t accessMask, std::uint32_t accessType, std::uint32_t flags, bool includSubKeys);

    // File types. Every record is written under HKEY_CLASSES_ROOT, then under HKEY_LOCAL_MACHINE with
    // "SOFTWARE\Classes\" in front of its key. On success the addressing properties are left as the last
    // write set them: ClassKey HKEY_LOCAL_MACHINE, ValueType REG_SZ, ValueKey empty, SectionKey the last
    // key written (without the prefix). A failure raises the registry error unchanged, keeps the records
    // written before it and leaves the properties as they were before the call.
    //
    // Binds ".<association>" to `className` with a description, an open verb and optionally the print
    // (/p), install ("add" key, /a) and new (/n) verbs and an icon (index 0 or more). `exePath` is quoted
    // when it is not. An empty menu text gets its default ("&Install <association>" for install). An
    // empty path, an empty extension or class name, a backslash in either or a class name that starts
    // with a dot is refused with kErrInvalidClassName before anything is written.
    void CreateEXEAssociation(const std::wstring& exePath, const std::wstring& className,
                              const std::wstring& classDescription, const std::wstring& association,
                              const std::wstring& openMenuText = L"&Open", bool supportPrint = false,
                              const std::wstring& printMenuText = L"&Print", bool supportNew = false,
                              const std::wstring& newMenuText = L"&New", bool supportInstall = false,
                              const std::wstring& installMenuText = L"", std::int32_t defaultIconIndex = -1);
    // Adds verbs to an existing class from (name, menu text, command) triples, each item by its text form.
    // Raises kErrCreateAdditionalExe1 when the item count is not a multiple of three and
    // kErrCreateAdditionalExe2 when the class key does not exist under HKEY_CLASSES_ROOT; a refused
    // class name raises kErrInvalidClassName. A verb whose writes fail is skipped and the next follows;
    // a verb name that is empty or holds a backslash (it would write into the shell key or another
    // verb) is skipped the same way.
    void CreateAdditionalEXEAssociations(const std::wstring& className, const host::VariantList& items);

private:
    // Writes `value` to SectionKey/ValueKey with ValueType under both class roots; SectionKey is put back.
    void WriteClassesValue(const host::Variant& value);
    void RaiseNComplete(const std::wstring& task) const;
    void RaiseNErrorCond(const std::wstring& routine, DWORD lastError) const;
    // The common frame of NTFS_Key, NTFS_Folder and the walks' grants: report an invalid entry, run
    // `apply`, report "<what><name> permissions were changed successfully." or the failure.
    bool GrantEntry(const wchar_t* routine, PreparedGrant& grant, const std::function<bool(AccountAce&)>& apply,
                    const std::wstring& doneText);
    // NTFS_Key on a key the walk holds open with READ_CONTROL and WRITE_DAC.
    bool GrantOpenKey(PreparedGrant& grant, HKEY key, const std::wstring& keyPath,
                      const host::ByteArray* knownDescriptor = nullptr);
    // The hive steps of SaveKey and RestoreKey: the platform's code, or nothing when the privilege
    // was refused (which the public members report as success, and RenameKey as failure).
    std::optional<LSTATUS> SaveHiveFile(RegistryRoot root, const std::wstring& keyName, const std::wstring& fileName);
    std::optional<LSTATUS> RestoreHiveFile(RegistryRoot root, const std::wstring& keyName,
                                           const std::wstring& fileName);

    // The subtree walks (cRegistryTree.cpp). List: collect paths, unlocking an unreadable key alone;
    // GrantEveryKey: the grant on each key, SectionKey's first, then post-order; Delete: every key
    // below the start; GrantAndDelete: both in one walk.
    enum class TreeJobKind { List, GrantEveryKey, GrantAndDelete, Delete };
    struct TreeJobResult {
        std::vector<std::wstring> paths;  // List: the keys below the start in post-order
        bool complete = true;             // no failure and, for grants, every grant succeeded
    };
    class TreeJob;
    TreeJobResult RunTreeJob(RegistryRoot root, const std::wstring& path, TreeJobKind kind, PreparedGrant* grant,
                             TreeReader* reader = nullptr);
    // Deletes `path` (one trailing backslash dropped) and everything below it, unlocking first when
    // asked, reading it all through `reader` first when there is one; the last delete goes through
    // the parent opened with full access. True when all are gone.
    bool DeleteKeyTree(RegistryRoot root, std::wstring path, bool unlock, TreeReader* reader = nullptr);
    // A key a listing or an unlock could not read: the run's log (and one box per run), else the box.
    void ReportUnreadableKey(RegistryRoot root, const std::wstring& path, LSTATUS status);
    void ReportToRunLog(const std::wstring& line) const;
    void ShowListingError(const wchar_t* text);

    // "<exe name>.cRegistry" and the pieces of the error descriptions that name the key.
    static std::wstring ErrorSource();
    std::wstring KeyDescription() const;  // "<ClassKey>',Section: '<SectionKey>"
    [[noreturn]] void RaiseSetValueFailure(const host::Variant& value) const;

    RegistryRoot classKey_ = RegistryRoot::None;
    std::wstring sectionKey_;
    std::wstring valueKey_;
    RegistryValueType valueType_ = REG_NONE;
    host::Variant default_;
    std::wstring machine_;
    host::MessageBoxes* boxes_;
    SecurityPlatform* platform_;
    CompleteHandler onComplete_;
    ErrorCondHandler onErrorCond_;
    RunHooks runHooks_;
    bool runBoxShown_ = false;  // the run's one "Error opening key." box
};

}  // namespace tarvo::registry
