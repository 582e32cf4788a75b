#include "system/DeviceChangeDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tarvo::system {

namespace {

struct EventName {
    WPARAM code;
    const wchar_t* line;
};

constexpr EventName kEventLines[] = {
    {0x0007, L"wParam = DBT_DEVNODES_CHANGED"},
    {0x0017, L"wParam = DBT_QUERYCHANGECONFIG"},
    {0x0018, L"wParam = DBT_CONFIGCHANGED"},
    {0x0019, L"wParam = DBT_CONFIGCHANGECANCELED"},
    {0x8000, L"wParam = DBT_DEVICEARRIVAL"},
    {0x8001, L"wParam = DBT_DEVICEQUERYREMOVE"},
    {0x8002, L"wParam = DBT_DEVICEQUERYREMOVEFAILED"},
    {0x8003, L"wParam = DBT_DEVICEREMOVEPENDING"},
    {0x8004, L"wParam = DBT_DEVICEREMOVECOMPLETE"},
    {0x8005, L"wParam = DBT_DEVICETYPESPECIFIC"},
    {0x8006, L"wParam = DBT_CUSTOMEVENT"},
    {0xFFFF, L"wParam = DBT_USERDEFINED"},
};

// Indexed by device type.
constexpr const wchar_t* kDeviceTypeLines[] = {
    L"Device Type: DBT_DEVTYP_OEM",
    L"Device Type: DBT_DEVTYP_DEVNODE",
    L"Device Type: DBT_DEVTYP_VOLUME",
    L"Device Type: DBT_DEVTYP_PORT",
    L"Device Type: DBT_DEVTYP_NET",
    L"Device Type: DBT_DEVTYP_DEVICEINTERFACE",
    L"Device Type: DBT_DEVTYP_HANDLE",
};

constexpr std::size_t kSizeField = sizeof(DEV_BROADCAST_HDR::dbch_size);
constexpr std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);

std::uint32_t ReadUInt32(const std::byte* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool IsRecordSize(std::uint32_t size) { return size >= sizeof(DEV_BROADCAST_HDR) && size <= kLargestBroadcastRecord; }

std::wstring EventLine(WPARAM event) {
    const auto named = std::find_if(std::begin(kEventLines), std::end(kEventLines),
                                    [event](const EventName& e) { return e.code == event; });
    return named != std::end(kEventLines) ? named->line : L"wParam = unknown = " + std::to_wstring(event);
}

// The interface name up to its NUL; empty when the record holds no NUL after the name's start.
std::wstring InterfaceName(std::span<const std::byte> record) {
    const std::span<const std::byte> field = record.subspan(std::min(record.size(), kNameOffset));
    std::wstring name;
    for (std::size_t at = 0; at + sizeof(wchar_t) <= field.size(); at += sizeof(wchar_t)) {
        wchar_t c;
        std::memcpy(&c, field.data() + at, sizeof c);
        if (c == L'\0') return name;
        name.push_back(c);
    }
    return {};
}

void AddArrivalLines(std::span<const std::byte> record, std::vector<std::wstring>& lines) {
    const std::uint32_t size = record.size() >= kSizeField ? ReadUInt32(record.data()) : static_cast<std::uint32_t>(record.size());
    if (!IsRecordSize(size) || size > record.size()) {
        lines.push_back(L"Device record malformed: size = " + std::to_wstring(size));
        return;
    }
    record = record.first(size);
    const std::uint32_t type = ReadUInt32(record.data() + offsetof(DEV_BROADCAST_HDR, dbch_devicetype));
    if (type >= std::size(kDeviceTypeLines)) {
        lines.push_back(L"Device Type unknown: " + std::to_wstring(type));
        return;
    }
    lines.push_back(kDeviceTypeLines[type]);
    if (type == DBT_DEVTYP_DEVICEINTERFACE) lines.push_back(L"Device Name: " + InterfaceName(record));
}

}  // namespace

std::vector<std::wstring> DeviceChangeLines(WPARAM event, std::span<const std::byte> record) {
    std::vector<std::wstring> lines{L"WM_DEVICECHANGE " + std::to_wstring(WM_DEVICECHANGE), EventLine(event)};
    if (event == DBT_DEVICEARRIVAL && !record.empty()) AddArrivalLines(record, lines);
    return lines;
}

std::vector<std::byte> CopyBroadcastRecord(LPARAM lParam) {
    if (lParam == 0) return {};
    const auto* source = reinterpret_cast<const std::byte*>(lParam);
    const std::uint32_t size = ReadUInt32(source);
    const std::size_t length = IsRecordSize(size) ? size : kSizeField;
    return std::vector<std::byte>(source, source + length);
}

std::vector<std::wstring> DeviceChangeLines(WPARAM wParam, LPARAM lParam) {
    return DeviceChangeLines(wParam, wParam == DBT_DEVICEARRIVAL ? CopyBroadcastRecord(lParam) : std::vector<std::byte>{});
}

}  // namespace tarvo::system
