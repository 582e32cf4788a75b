#include "journal/RegistryState.h"

#include "host/UniqueHandle.h"
#include "registry/RegistryKeyIo.h"

namespace tarvo::journal {

namespace {

LSTATUS OpenNoFollow(HKEY root, const std::wstring& path, REGSAM access, host::UniqueRegKey& key) {
    return RegOpenKeyExW(root, path.c_str(), REG_OPTION_OPEN_LINK, access, key.Put());
}

bool IsMissing(LSTATUS status) { return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND; }

}  // namespace

ValueState ReadValueState(HKEY root, const std::wstring& key, const std::wstring& name) {
    ValueState state;
    host::UniqueRegKey opened;
    const LSTATUS status = OpenNoFollow(root, key, KEY_QUERY_VALUE, opened);
    if (IsMissing(status)) return state;
    if (status != ERROR_SUCCESS) {
        state.kind = ValueState::Kind::Unreadable;
        return state;
    }
    DWORD size = 0;
    const LSTATUS query = RegQueryValueExW(opened.Get(), name.c_str(), nullptr, nullptr, nullptr, &size);
    if (IsMissing(query)) return state;
    std::optional<registry::RawValue> raw = registry::QueryRawValue(opened.Get(), name);
    if (!raw) {
        state.kind = ValueState::Kind::Unreadable;
        return state;
    }
    state.kind = ValueState::Kind::Present;
    state.type = raw->type;
    state.data = std::move(raw->data);
    return state;
}

std::optional<std::wstring> FirstMissingKey(HKEY root, const std::wstring& path) {
    {
        host::UniqueRegKey whole;
        if (!IsMissing(OpenNoFollow(root, path, KEY_QUERY_VALUE, whole))) return std::nullopt;  // the usual case
    }
    std::size_t end = 0;
    for (;;) {
        end = path.find(L'\\', end);
        const std::wstring prefix = path.substr(0, end);
        if (!prefix.empty()) {
            host::UniqueRegKey key;
            const LSTATUS status = OpenNoFollow(root, prefix, KEY_QUERY_VALUE, key);
            if (IsMissing(status)) return prefix;
        }
        if (end == std::wstring::npos) return std::nullopt;
        ++end;
    }
}

bool DeleteEmptyKeys(HKEY root, const std::wstring& path, const std::wstring& topmost) {
    std::wstring current = path;
    for (;;) {
        {
            host::UniqueRegKey key;
            // Through its own handle: deleting by name would follow a link put in its place.
            if (OpenNoFollow(root, current, KEY_QUERY_VALUE | DELETE, key) == ERROR_SUCCESS) {
                DWORD subkeys = 0, values = 0;
                if (RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                     nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
                    subkeys || values) {
                    return false;
                }
                if (registry::DeleteOpenKey(key.Get()) != ERROR_SUCCESS) return false;
            }
        }
        if (current.size() <= topmost.size()) return true;
        const auto slash = current.rfind(L'\\');
        if (slash == std::wstring::npos) return true;
        current.resize(slash);
    }
}

}  // namespace tarvo::journal
