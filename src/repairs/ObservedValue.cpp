#include "repairs/ObservedValue.h"

#include "host/SystemErrorText.h"
#include "registry/KeyProbe.h"
#include "repairs/ChangeReport.h"

namespace tarvo::repairs {

ObservedValue ObserveValue(registry::RegistryRoot root, std::wstring_view keyPath, std::wstring_view valueName) {
    using State = ObservedValue::State;
    ObservedValue seen;
    registry::ValueProbe probe = registry::ProbeValue(registry::ToHkey(root), std::wstring(keyPath), std::wstring(valueName));
    if (probe.status == ERROR_FILE_NOT_FOUND || probe.status == ERROR_PATH_NOT_FOUND) return seen;
    if (probe.status != ERROR_SUCCESS) {
        seen.state = State::Unreadable;
        seen.error = static_cast<DWORD>(probe.status);
        return seen;
    }
    seen.raw = std::move(probe.value);
    const DWORD type = seen.raw.type;
    const host::ByteArray& data = seen.raw.data;
    if ((type == REG_DWORD && data.size() == 4) || (type == REG_QWORD && data.size() == 8)) {
        seen.state = State::Number;
        std::uint64_t bits = 0;
        for (std::size_t i = data.size(); i-- > 0;) bits = (bits << 8) | data[i];
        seen.number = type == REG_DWORD ? std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(bits))}
                                        : static_cast<std::int64_t>(bits);
    } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
        seen.state = State::Text;
        seen.text.assign(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
        while (!seen.text.empty() && seen.text.back() == L'\0') seen.text.pop_back();
    } else {
        seen.state = State::Other;
    }
    return seen;
}

std::wstring DescribeValue(const ObservedValue& seen) {
    using State = ObservedValue::State;
    switch (seen.state) {
    case State::Missing: return L"absent";
    case State::Unreadable: return L"could not be read (" + host::SystemErrorText(seen.error) + L")";
    case State::Number: return std::to_wstring(seen.number);
    case State::Text: return L"\"" + seen.text + L"\"";
    case State::Other: return L"data of another type";
    }
    return {};
}

std::wstring ValuePathText(registry::RegistryRoot root, std::wstring_view key, std::wstring_view value) {
    return RegistryPathText(root, key) + L"\\" + (value.empty() ? std::wstring(L"(default)") : std::wstring(value));
}

}  // namespace tarvo::repairs
