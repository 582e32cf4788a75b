#include "journal/KeyTreeSnapshot.h"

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

host::ByteArray ReadSecurity(HKEY key) {
    DWORD size = 0;
    if (RegGetKeySecurity(key, kSecurityParts, nullptr, &size) != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
    host::ByteArray bytes(size);
    if (RegGetKeySecurity(key, kSecurityParts, bytes.data(), &size) != ERROR_SUCCESS) return {};
    bytes.resize(size);
    return bytes;
}

// Owner, group and DACL; the DACL alone when the owner may not be set.
bool WriteSecurity(HKEY key, const host::ByteArray& security) {
    auto* descriptor = const_cast<std::uint8_t*>(security.data());
    return RegSetKeySecurity(key, kSecurityParts, descriptor) == ERROR_SUCCESS ||
           RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
}

// Opens a key to read it; one whose access list refuses that gets an allow-Everyone entry first,
// after its descriptor was read into `security`.
host::UniqueRegKey OpenForReading(HKEY root, const std::wstring& path, host::ByteArray& security) {
    host::UniqueRegKey key = OpenNoFollow(root, path, kReadAccess);
    if (key) {
        security = ReadSecurity(key.Get());
        return key;
    }
    const host::UniqueRegKey guarded = OpenNoFollow(root, path, READ_CONTROL | WRITE_DAC);
    if (!guarded) return {};
    security = ReadSecurity(guarded.Get());
    registry::AccountAce everyone;
    everyone.accountName = L"everyone";
    everyone.accessMask = KEY_ALL_ACCESS;
    if (!registry::ApplyKeyDacl(guarded.Get(), everyone)) return {};
    return OpenNoFollow(root, path, kReadAccess);
}

std::vector<SnapshotValue> ReadValues(HKEY key) {
    std::vector<SnapshotValue> values;
    DWORD longest = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS) {
        return values;
    }
    std::wstring name(longest + 1, L'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        const LSTATUS status = RegEnumValueW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA) {  // a longer name appeared meanwhile
            name.resize(name.size() * 2 + 256);
            --index;
            continue;
        }
        if (status != ERROR_SUCCESS) break;
        const std::wstring valueName(name.data(), length);
        if (std::optional<registry::RawValue> raw = registry::QueryRawValue(key, valueName)) {
            values.push_back({valueName, raw->type, std::move(raw->data)});
        }
    }
    return values;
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
    KeyTreeSnapshot snapshot;
    struct Pending {
        std::wstring relative;
        int depth;
    };
    std::vector<Pending> pending{{L"", 0}};
    while (!pending.empty()) {
        Pending next = std::move(pending.back());
        pending.pop_back();
        SnapshotKey key;
        key.path = std::move(next.relative);
        const host::UniqueRegKey opened = OpenForReading(root, Join(path, key.path), key.security);
        if (!opened) {
            if (key.path.empty()) return std::nullopt;
            snapshot.complete = false;
            continue;
        }
        if (std::optional<registry::RawValue> link = registry::QueryRawValue(opened.Get(), kLinkValue);
            link && link->type == REG_LINK) {
            key.isLink = true;
            key.link = std::move(link->data);
            snapshot.keys.push_back(std::move(key));
            continue;
        }
        key.values = ReadValues(opened.Get());
        const std::vector<std::wstring> children = registry::SubkeyNames(opened.Get());
        if (!children.empty() && next.depth >= kMaxTreeDepth) {
            snapshot.complete = false;
        } else {
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                pending.push_back({Join(key.path, *child), next.depth + 1});
            }
        }
        snapshot.keys.push_back(std::move(key));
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
