#include "journal/KeyTreeSnapshot.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/UniqueHandle.h"
#include "registry/DaclApply.h"
#include "registry/RegistryKeyIo.h"

namespace tarvo::journal {

namespace {

constexpr REGSAM kReadAccess = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | READ_CONTROL;
constexpr SECURITY_INFORMATION kSecurityParts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
constexpr wchar_t kLinkValue[] = L"SymbolicLinkValue";
constexpr std::uint32_t kMagic = 0x45525454;  // "TTRE"
constexpr std::uint32_t kVersion = 1;

// Opens the key itself, never the key a link points to.
host::UniqueRegKey OpenNoFollow(HKEY root, const std::wstring& path, REGSAM access) {
    host::UniqueRegKey key;
    if (RegOpenKeyExW(root, path.c_str(), REG_OPTION_OPEN_LINK, access, key.Put()) != ERROR_SUCCESS) key.Release();
    return key;
}

host::ByteArray ReadSecurity(HKEY key, DWORD size = 0) {
    if (size == 0 &&
        (RegGetKeySecurity(key, kSecurityParts, nullptr, &size) != ERROR_INSUFFICIENT_BUFFER || size == 0)) {
        return {};
    }
    host::ByteArray bytes(size);
    if (RegGetKeySecurity(key, kSecurityParts, bytes.data(), &size) != ERROR_SUCCESS) {
        return size > bytes.size() ? ReadSecurity(key, size) : host::ByteArray{};  // it grew meanwhile
    }
    bytes.resize(size);
    return bytes;
}

// Owner, group and DACL; the DACL alone when the owner may not be set.
bool WriteSecurity(HKEY key, const host::ByteArray& security) {
    auto* descriptor = const_cast<std::uint8_t*>(security.data());
    return RegSetKeySecurity(key, kSecurityParts, descriptor) == ERROR_SUCCESS ||
           RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
}

// Opens `name` below `parent` to read it; one whose access list refuses that gets an allow-Everyone
// entry first, after its descriptor was read into `security` (otherwise `security` stays empty).
host::UniqueRegKey OpenForReading(HKEY parent, const std::wstring& name, host::ByteArray& security) {
    host::UniqueRegKey key = OpenNoFollow(parent, name, kReadAccess);
    if (key) return key;
    const host::UniqueRegKey guarded = OpenNoFollow(parent, name, READ_CONTROL | WRITE_DAC);
    if (!guarded) return {};
    security = ReadSecurity(guarded.Get());
    registry::AccountAce everyone;
    everyone.accountName = L"everyone";
    everyone.accessMask = KEY_ALL_ACCESS;
    if (!registry::ApplyKeyDacl(guarded.Get(), everyone)) return {};
    return OpenNoFollow(parent, name, kReadAccess);
}

// The key's descriptor (unless already read), values and subkey names, with as few calls as the
// platform allows: one query for the counts and sizes, one enumeration call per value.
bool ReadKey(HKEY key, SnapshotKey& snapshot, std::vector<std::wstring>& children) {
    DWORD subkeys = 0, longestSubkey = 0, values = 0, longestName = 0, longestData = 0, securitySize = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr, &values, &longestName,
                         &longestData, &securitySize, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    if (snapshot.security.empty()) snapshot.security = ReadSecurity(key, securitySize);
    std::wstring name(longestName + 1, L'\0');
    host::ByteArray data(std::max<DWORD>(longestData, 1));
    for (DWORD index = 0; index < values; ++index) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        const LSTATUS status = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
        if (status == ERROR_MORE_DATA) {  // a value grew meanwhile: read it by name
            std::wstring longer(32768, L'\0');
            nameLength = static_cast<DWORD>(longer.size());
            if (RegEnumValueW(key, index, longer.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                return false;
            }
            const std::wstring valueName(longer.data(), nameLength);
            std::optional<registry::RawValue> raw = registry::QueryRawValue(key, valueName);
            if (!raw) return false;
            snapshot.values.push_back({valueName, raw->type, std::move(raw->data)});
            continue;
        }
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) return false;
        snapshot.values.push_back({std::wstring(name.data(), nameLength), type,
                                   host::ByteArray(data.begin(), data.begin() + dataSize)});
    }
    // A registry link holds only its target: recorded as a link, never entered.
    for (const SnapshotValue& value : snapshot.values) {
        if (value.type == REG_LINK && _wcsicmp(value.name.c_str(), kLinkValue) == 0) {
            snapshot.isLink = true;
            snapshot.link = value.data;
            snapshot.values.clear();
            return true;
        }
    }
    if (subkeys) children = registry::SubkeyNames(key);
    return true;
}

std::wstring Join(const std::wstring& path, const std::wstring& relative) {
    return relative.empty() ? path : path + L"\\" + relative;
}

// Byte-level writer and bounds-checked reader of the data file.
void PutNumber(host::ByteArray& out, std::uint32_t number) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
}
void PutBytes(host::ByteArray& out, const void* data, std::size_t size) {
    PutNumber(out, static_cast<std::uint32_t>(size));
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}
void PutText(host::ByteArray& out, const std::wstring& text) { PutBytes(out, text.data(), text.size() * sizeof(wchar_t)); }

class Reader {
public:
    explicit Reader(const host::ByteArray& bytes) : bytes_(bytes) {}
    bool Number(std::uint32_t& number) {
        if (bytes_.size() - at_ < 4) return false;
        number = 0;
        for (int i = 0; i < 4; ++i) number |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
        return true;
    }
    bool Bytes(host::ByteArray& data) {
        std::uint32_t size = 0;
        if (!Number(size) || bytes_.size() - at_ < size) return false;
        data.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += size;
        return true;
    }
    bool Text(std::wstring& text) {
        host::ByteArray data;
        if (!Bytes(data) || data.size() % sizeof(wchar_t)) return false;
        text.resize(data.size() / sizeof(wchar_t));
        if (!data.empty()) std::memcpy(text.data(), data.data(), data.size());
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    const host::ByteArray& bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<KeyTreeSnapshot> ReadKeyTree(HKEY root, const std::wstring& path) {
    // Depth first with one open key per level, so each key is opened by name below its parent.
    struct Level {
        host::UniqueRegKey key;
        std::wstring path;                  // below the tree's root
        std::vector<std::wstring> children;
        std::size_t next = 0;
    };
    KeyTreeSnapshot snapshot;
    std::vector<Level> levels;
    levels.reserve(kMaxTreeDepth + 1);  // never moves, so a level stays in place while its child is read
    const auto visit = [&](HKEY parent, const std::wstring& name, std::wstring relative) {
        SnapshotKey key;
        key.path = std::move(relative);
        host::UniqueRegKey opened = OpenForReading(parent, name, key.security);
        std::vector<std::wstring> children;
        if (!opened || !ReadKey(opened.Get(), key, children)) {
            if (key.security.empty()) return false;
            // Unreadable even after the grant: its descriptor at least, so it can be put back.
            snapshot.complete = false;
            key.values.clear();
            snapshot.keys.push_back(std::move(key));
            return true;
        }
        if (!children.empty() && levels.size() >= static_cast<std::size_t>(kMaxTreeDepth)) {
            snapshot.complete = false;  // deeper than the bound: not descended into
            children.clear();
        }
        const std::wstring keyPath = key.path;
        snapshot.keys.push_back(std::move(key));
        if (!children.empty()) levels.push_back({std::move(opened), keyPath, std::move(children)});
        return true;
    };
    if (!visit(root, path, L"")) return std::nullopt;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.children.size()) {
            levels.pop_back();
            continue;
        }
        const std::wstring& name = level.children[level.next++];
        const std::wstring relative = level.path.empty() ? name : level.path + L"\\" + name;
        if (!visit(level.key.Get(), name, relative)) snapshot.complete = false;
    }
    return snapshot;
}

bool RestoreDescriptors(HKEY root, const std::wstring& path, const KeyTreeSnapshot& snapshot) {
    bool all = true;
    for (auto key = snapshot.keys.rbegin(); key != snapshot.keys.rend(); ++key) {
        if (key->security.empty()) continue;
        const std::wstring full = Join(path, key->path);
        host::UniqueRegKey opened = OpenNoFollow(root, full, WRITE_DAC | WRITE_OWNER);
        if (!opened) opened = OpenNoFollow(root, full, WRITE_DAC);
        if (!opened) {
            host::UniqueRegKey probe;
            const LSTATUS status = RegOpenKeyExW(root, full.c_str(), REG_OPTION_OPEN_LINK, 0, probe.Put());
            if (status != ERROR_FILE_NOT_FOUND) all = false;  // there but out of reach
            continue;
        }
        all = WriteSecurity(opened.Get(), key->security) && all;
    }
    return all;
}

host::ByteArray SerializeSnapshot(const KeyTreeSnapshot& snapshot) {
    host::ByteArray out;
    PutNumber(out, kMagic);
    PutNumber(out, kVersion);
    PutNumber(out, snapshot.complete ? 1 : 0);
    PutNumber(out, static_cast<std::uint32_t>(snapshot.keys.size()));
    for (const SnapshotKey& key : snapshot.keys) {
        PutText(out, key.path);
        PutNumber(out, key.isLink ? 1 : 0);
        PutBytes(out, key.link.data(), key.link.size());
        PutBytes(out, key.security.data(), key.security.size());
        PutNumber(out, static_cast<std::uint32_t>(key.values.size()));
        for (const SnapshotValue& value : key.values) {
            PutText(out, value.name);
            PutNumber(out, value.type);
            PutBytes(out, value.data.data(), value.data.size());
        }
    }
    return out;
}

std::optional<KeyTreeSnapshot> DeserializeSnapshot(const host::ByteArray& bytes) {
    Reader in(bytes);
    std::uint32_t magic = 0, version = 0, complete = 0, keyCount = 0;
    if (!in.Number(magic) || magic != kMagic || !in.Number(version) || version != kVersion || !in.Number(complete) ||
        !in.Number(keyCount)) {
        return std::nullopt;
    }
    KeyTreeSnapshot snapshot;
    snapshot.complete = complete != 0;
    for (std::uint32_t k = 0; k < keyCount; ++k) {
        SnapshotKey key;
        std::uint32_t isLink = 0, valueCount = 0;
        if (!in.Text(key.path) || !in.Number(isLink) || !in.Bytes(key.link) || !in.Bytes(key.security) ||
            !in.Number(valueCount)) {
            return std::nullopt;
        }
        key.isLink = isLink != 0;
        for (std::uint32_t v = 0; v < valueCount; ++v) {
            SnapshotValue value;
            std::uint32_t type = 0;
            if (!in.Text(value.name) || !in.Number(type) || !in.Bytes(value.data)) return std::nullopt;
            value.type = type;
            key.values.push_back(std::move(value));
        }
        snapshot.keys.push_back(std::move(key));
    }
    if (!in.AtEnd()) return std::nullopt;
    return snapshot;
}

std::size_t ValueCount(const KeyTreeSnapshot& snapshot) {
    std::size_t count = 0;
    for (const SnapshotKey& key : snapshot.keys) count += key.values.size();
    return count;
}

}  // namespace tarvo::journal
