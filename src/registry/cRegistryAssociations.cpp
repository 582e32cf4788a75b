// cRegistry: file-type association records, written under both class roots.
#include "host/RegistryError.h"
#include "registry/RegistryKeyIo.h"
#include "registry/cRegistry.h"

namespace tarvo::registry {

namespace {

constexpr wchar_t kMachineClasses[] = L"SOFTWARE\\Classes\\";

// The path with spaces trimmed from both ends, a double quote put in front where there is none, then
// one appended where it does not end with one.
std::wstring QuotedPath(const std::wstring& path) {
    const std::size_t first = path.find_first_not_of(L' ');
    std::wstring quoted = first == std::wstring::npos ? std::wstring()
                                                      : path.substr(first, path.find_last_not_of(L' ') - first + 1);
    if (!quoted.starts_with(L'"')) quoted.insert(0, 1, L'"');
    if (quoted.size() < 2 || !quoted.ends_with(L'"')) quoted.push_back(L'"');
    return quoted;
}

// The executable, a space, the verb's switch and a space when it has one, then "%1" in double quotes.
std::wstring VerbCommand(const std::wstring& quotedExe, const wchar_t* verbSwitch) {
    return quotedExe + L" " + (verbSwitch ? verbSwitch + std::wstring(L" ") : std::wstring()) + L"\"%1\"";
}

// One key name: anything else would address the root itself or a key below another one.
bool IsSingleKeyName(const std::wstring& name) { return !name.empty() && name.find(L'\\') == std::wstring::npos; }
bool IsClassName(const std::wstring& name) { return IsSingleKeyName(name) && !name.starts_with(L'.'); }

host::RegistryError InvalidName(const std::wstring& source, const wchar_t* what, const wchar_t* member,
                                const std::wstring& name) {
    return host::RegistryError(kErrInvalidClassName, source,
                               std::wstring(L"Invalid ") + what + L" passed to " + member + L": '" + name + L"'");
}

// Runs `body`; when it raises, the addressing properties are put back as they were and the error goes on.
template <typename Body>
void KeepPropertiesOnFailure(cRegistry& reg, Body&& body) {
    const RegistryRoot classKey = reg.ClassKey();
    std::wstring sectionKey = reg.SectionKey();
    std::wstring valueKey = reg.ValueKey();
    const RegistryValueType valueType = reg.ValueType();
    try {
        body();
    } catch (...) {
        reg.ClassKey(classKey);
        reg.SectionKey(std::move(sectionKey));
        reg.ValueKey(std::move(valueKey));
        reg.ValueType(valueType);
        throw;
    }
}

}  // namespace

void cRegistry::WriteClassesValue(const host::Variant& value) {
    classKey_ = RegistryRoot::ClassesRoot;
    Value(value);
    const std::wstring section = sectionKey_;
    classKey_ = RegistryRoot::LocalMachine;
    sectionKey_ = kMachineClasses + section;
    try {
        Value(value);
    } catch (...) {
        sectionKey_ = section;
        throw;
    }
    sectionKey_ = section;
}

void cRegistry::CreateEXEAssociation(const std::wstring& exePath, const std::wstring& className,
                                     const std::wstring& classDescription, const std::wstring& association,
                                     const std::wstring& openMenuText, bool supportPrint,
                                     const std::wstring& printMenuText, bool supportNew,
                                     const std::wstring& newMenuText, bool supportInstall,
                                     const std::wstring& installMenuText, std::int32_t defaultIconIndex) {
    constexpr wchar_t kMember[] = L"CreateEXEAssociation";
    const std::wstring exe = QuotedPath(exePath);
    if (exe.size() <= 2) throw InvalidName(ErrorSource(), L"executable path", kMember, exePath);
    if (!IsSingleKeyName(association)) throw InvalidName(ErrorSource(), L"extension", kMember, association);
    if (!IsClassName(className)) throw InvalidName(ErrorSource(), L"class name", kMember, className);

    KeepPropertiesOnFailure(*this, [&] {
        sectionKey_ = L"." + association;
        valueType_ = REG_SZ;
        valueKey_.clear();
        WriteClassesValue(className);
        sectionKey_ = className;
        WriteClassesValue(classDescription);

        // Every record is the default value of its key: ValueKey stays empty from here on.
        const auto writeVerb = [&](const wchar_t* verbKey, const std::wstring& menuText, const std::wstring& defaultText,
                                   const wchar_t* verbSwitch) {
            sectionKey_ = className + L"\\shell\\" + verbKey;
            WriteClassesValue(menuText.empty() ? defaultText : menuText);
            sectionKey_ = className + L"\\shell\\" + verbKey + L"\\command";
            WriteClassesValue(VerbCommand(exe, verbSwitch));
        };
        writeVerb(L"open", openMenuText, L"&Open", nullptr);
        if (supportPrint) writeVerb(L"print", printMenuText, L"&Print", L"/p");
        if (supportInstall) writeVerb(L"add", installMenuText, L"&Install " + association, L"/a");
        if (supportNew) writeVerb(L"new", newMenuText, L"&New", L"/n");
        if (defaultIconIndex >= 0) {
            sectionKey_ = className + L"\\DefaultIcon";
            WriteClassesValue(exe + L"," + std::to_wstring(defaultIconIndex));
        }
    });
}

void cRegistry::CreateAdditionalEXEAssociations(const std::wstring& className, const host::VariantList& items) {
    if (items.size() % 3 != 0) {
        throw host::RegistryError(kErrCreateAdditionalExe1, ErrorSource(),
                                  L"Invalid parameter list passed to CreateAdditionalEXEAssociations - expected "
                                  L"Name/Text/Command");
    }
    if (!IsClassName(className)) {
        throw InvalidName(ErrorSource(), L"class name", L"CreateAdditionalEXEAssociations", className);
    }
    KeepPropertiesOnFailure(*this, [&] {
        sectionKey_ = className;
        // The class is looked for where its records go first, whatever ClassKey is: after
        // CreateEXEAssociation ClassKey is HKEY_LOCAL_MACHINE, below which no class key lies.
        if (!OpenKey(ToHkey(RegistryRoot::ClassesRoot), className, KEY_QUERY_VALUE)) {
            throw host::RegistryError(kErrCreateAdditionalExe2, ErrorSource(),
                                      L"Error - attempt to create additional associations before class defined.");
        }
        // A write that fails is skipped and the next one runs, as a failed verb must not stop the others.
        const auto skipFailure = [](auto&& write) {
            try {
                write();
            } catch (const host::RegistryError&) {
            }
        };
        valueType_ = REG_SZ;
        valueKey_.clear();
        for (std::size_t i = 0; i < items.size(); i += 3) {  // whole triples: the count was checked
            const std::wstring verb = items[i].TextForm();
            if (!IsSingleKeyName(verb)) continue;
            skipFailure([&] {
                sectionKey_ = className + L"\\shell\\" + verb;
                WriteClassesValue(items[i + 1]);
            });
            skipFailure([&] {
                sectionKey_ = className + L"\\shell\\" + verb + L"\\command";
                WriteClassesValue(items[i + 2]);
            });
        }
    });
}

}  // namespace tarvo::registry
