/*
 * Read-only probes of the registry. ProbeValue opens a key as itself and reads one value,
 * returning the first failing status. CountKeyTree runs a non-deleting KeyTreeWalk whose Entered
 * hook adds each key's value count and returns its subkey count, while its Failed hook counts keys
 * that could not be read.
 */
#include "registry/KeyProbe.h"

#include "registry/Key.h"
#include "registry/KeyTreeWalk.h"

namespace tarvo::registry {

namespace {

class CountingWalk final : public KeyTreeWalk {
public:
    // The walk is built with false so it never deletes, and it requests KEY_QUERY_VALUE so that
    // Info can read each key's counts.
    explicit CountingWalk(const std::wstring& start) : KeyTreeWalk(KEY_QUERY_VALUE, false), start_(start) {}
    TreeCount count;

private:
    DWORD Entered(HKEY key, const std::wstring&, int) override {
        ++count.keys;
        const std::optional<KeyInfo> info = Key(key).Info();
        if (!info) {
            ++count.unreadable;  // listed only: its values cannot be counted
            return kSubkeysUnknown;
        }
        count.values += info->values;
        return info->subkeys;
    }
    void Failed(const std::wstring& path, WalkFailure failure, LSTATUS status) override {
        if (failure != WalkFailure::Unreadable) return;
        // A failure on the start key becomes the result's status rather than a counted key, so
        // `unreadable` covers only keys below the start.
        if (path == start_) {
            count.status = status;
            return;
        }
        ++count.keys;
        ++count.unreadable;
    }

    const std::wstring& start_;
};

}  // namespace

ValueProbe ProbeValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    ValueProbe probe;
    Key opened;
    probe.status = Key(root).Open(key, KEY_QUERY_VALUE, opened);
    if (probe.status == ERROR_SUCCESS) probe.status = opened.Read(name, probe.value);
    return probe;
}

TreeCount CountKeyTree(HKEY root, const std::wstring& key) {
    CountingWalk walk(key);
    walk.Run(root, key);
    // A walk that counted nothing without an error means the start key is missing, because the
    // walk returns without reporting a missing key.
    if (walk.count.keys == 0 && walk.count.status == ERROR_SUCCESS) walk.count.status = ERROR_FILE_NOT_FOUND;
    return walk.count;
}

}  // namespace tarvo::registry
