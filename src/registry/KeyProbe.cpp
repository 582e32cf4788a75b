#include "registry/KeyProbe.h"

#include "registry/KeyTreeWalk.h"

namespace tarvo::registry {

namespace {

class CountingWalk final : public KeyTreeWalk {
public:
    explicit CountingWalk(const std::wstring& start) : KeyTreeWalk(KEY_QUERY_VALUE, false), start_(start) {}
    TreeCount count;

private:
    DWORD Entered(HKEY key, const std::wstring&, int) override {
        ++count.keys;
        DWORD subkeys = 0, values = 0;
        if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr) != ERROR_SUCCESS) {
            ++count.unreadable;  // listed only: its values cannot be counted
            return kSubkeysUnknown;
        }
        count.values += values;
        return subkeys;
    }
    void Failed(const std::wstring& path, WalkFailure failure, LSTATUS status) override {
        if (failure != WalkFailure::Unreadable) return;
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
    registry::UniqueRegKey opened;
    probe.status = OpenKeyNoFollow(root, key, KEY_QUERY_VALUE, opened);
    if (probe.status != ERROR_SUCCESS) return probe;
    probe.status = RegQueryValueExW(opened.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr);
    if (probe.status != ERROR_SUCCESS) return probe;
    if (std::optional<RawValue> raw = QueryRawValue(opened.Get(), name)) {
        probe.value = std::move(*raw);
    } else {
        probe.status = ERROR_READ_FAULT;
    }
    return probe;
}

TreeCount CountKeyTree(HKEY root, const std::wstring& key) {
    CountingWalk walk(key);
    walk.Run(root, key);
    if (walk.count.keys == 0 && walk.count.status == ERROR_SUCCESS) walk.count.status = ERROR_FILE_NOT_FOUND;
    return walk.count;
}

}  // namespace tarvo::registry
