#include "registry/RootNames.h"

namespace tarvo::registry {

namespace {

struct RootName {
    RegistryRoot root;
    const wchar_t* name;
};

constexpr RootName kRootNames[] = {
    {RegistryRoot::ClassesRoot, L"HKCR"}, {RegistryRoot::CurrentUser, L"HKCU"}, {RegistryRoot::LocalMachine, L"HKLM"},
    {RegistryRoot::Users, L"HKU"},        {RegistryRoot::CurrentConfig, L"HKCC"},
};

}  // namespace

std::wstring RootShortName(RegistryRoot root) {
    for (const RootName& entry : kRootNames) {
        if (entry.root == root) return entry.name;
    }
    return L"(root " + std::to_wstring(static_cast<std::int32_t>(root)) + L")";
}

std::optional<RegistryRoot> RootFromShortName(std::wstring_view name) {
    for (const RootName& entry : kRootNames) {
        if (name == entry.name) return entry.root;
    }
    return std::nullopt;
}

}  // namespace tarvo::registry
