/*
 * Reads registry state for the journal through registry::ProbeValue and registry::Key. A key or
 * value that is missing (file or path not found) is treated as absent everywhere, while any other
 * error is kept apart as unreadable or unexamined.
 */
#include "journal/RegistryState.h"

#include "registry/Key.h"
#include "registry/KeyProbe.h"

namespace tarvo::journal {

namespace {

bool IsMissing(LSTATUS status) { return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND; }

}  // namespace

ValueState ReadValueState(HKEY root, const std::wstring& key, const std::wstring& name) {
    registry::ValueProbe probe = registry::ProbeValue(root, key, name);
    if (IsMissing(probe.status)) return {};
    if (probe.status != ERROR_SUCCESS) return {ValueState::Kind::Unreadable, REG_NONE, {}};
    return {ValueState::Kind::Present, probe.value.type, std::move(probe.value.data)};
}

std::optional<std::wstring> FirstMissingKey(HKEY root, const std::wstring& path) {
    const registry::Key parent(root);
    // An existing path gives nothing without walking it. So does one that fails to open for any
    // reason other than being missing.
    if (!IsMissing(parent.TryOpen(path, KEY_QUERY_VALUE))) return std::nullopt;  // the usual case
    std::size_t end = 0;
    for (;;) {
        end = path.find(L'\\', end);
        const std::wstring prefix = path.substr(0, end);
        // For "A\B\C" where only A exists, the prefixes "A" then "A\B" are tried, and "A\B" is
        // returned. An empty prefix from a leading backslash is skipped. If the path turns up
        // meanwhile, the last pass tries the whole path and gives nothing.
        if (!prefix.empty() && IsMissing(parent.TryOpen(prefix, KEY_QUERY_VALUE))) return prefix;
        if (end == std::wstring::npos) return std::nullopt;
        ++end;
    }
}

bool DeleteEmptyKeys(HKEY root, const std::wstring& path, const std::wstring& topmost) {
    std::wstring current = path;
    for (;;) {
        registry::Key key;
        if (registry::Key(root).Open(current, KEY_QUERY_VALUE | DELETE, key) == ERROR_SUCCESS) {
            // Through its own handle: deleting by name would follow a link put in its place.
            const std::optional<registry::KeyInfo> info = key.Info();
            if (!info || info->subkeys || info->values || key.Delete() != ERROR_SUCCESS) return false;
        }
        // topmost is a prefix of path, so reaching its length means topmost was just handled. A
        // key that could not be opened, for example one already gone, is passed over rather than
        // counted as a failure.
        if (current.size() <= topmost.size()) return true;
        const auto slash = current.rfind(L'\\');
        if (slash == std::wstring::npos) return true;
        current.resize(slash);
    }
}

}  // namespace tarvo::journal
